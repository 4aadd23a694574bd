#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Services/ChatMessage.h"
#include "Utilities/Json.h"

#include <QString>
#include <vector>

// The body of "POST" "/v1/chat/completions" to a local OpenAI-compatible server. It carries no
// keep-alive, reasoning or context size: such servers have no common keys for them.
struct OpenAIChatRequest {
    using Message = ChatMessage;

    QString model;
    std::vector<Message> messages;
    double temperature = 0.1;
    int maximumOutputTokens = 0;

    // The same two messages as for Ollama, with the settings' temperature and output limit.
    static OpenAIChatRequest make(const QString& model, const QString& instructions, const QString& input,
                                  const LocalLLMGenerationSettings& settings);

    bool operator==(const OpenAIChatRequest&) const = default;
};

// Every member is written; the output limit under "max_tokens".
void to_json(Json::json& j, const OpenAIChatRequest& request);
