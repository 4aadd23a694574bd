#pragma once

#include "Models/LLMProvider.h"
#include "Models/LocalLLMGenerationSettings.h"
#include "Services/ChatMessage.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// The body of an OpenAI-style chat completion to a cloud service (OpenAI, Azure OpenAI,
// OpenRouter, Groq, a custom compatible service). It asks for no streaming and no reasoning.
struct CloudOpenAIChatRequest {
    using Message = ChatMessage;

    QString model;
    std::vector<Message> messages;
    std::optional<double> temperature;
    std::optional<int> maximumOutputTokens;

    // The instruction as "system" and the input as "user". Azure OpenAI gets neither a
    // temperature nor an output limit; the others get the settings' temperature, and an output
    // limit only in a connection test.
    static CloudOpenAIChatRequest make(LLMProvider provider, const QString& model, const QString& instructions,
                                       const QString& input, const LocalLLMGenerationSettings& settings,
                                       bool isConnectionTest);

    bool operator==(const CloudOpenAIChatRequest&) const = default;
};

// Members that are not set are left out, never written as null; the output limit is
// "max_completion_tokens".
void to_json(Json::json& j, const CloudOpenAIChatRequest& request);
