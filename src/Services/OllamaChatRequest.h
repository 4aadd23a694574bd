#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Services/ChatMessage.h"
#include "Services/OllamaGenerationOptions.h"
#include "Utilities/Json.h"

#include <QString>
#include <vector>

// The body of "POST" "/api/chat" to an Ollama server: one unstreamed answer.
struct OllamaChatRequest {
    using Message = ChatMessage;

    QString model;
    std::vector<Message> messages;
    bool stream = false;
    bool think = true;
    OllamaGenerationOptions options;
    QString keepAlive; // an Ollama duration such as "15m"

    // The instruction as the system message and the input as the user message, with the
    // settings' limits; the model name goes as given.
    static OllamaChatRequest make(const QString& model, const QString& instructions, const QString& input,
                                  const LocalLLMGenerationSettings& settings);

    bool operator==(const OllamaChatRequest&) const = default;
};

// Every member is written; the keep-alive as text, under "keep_alive".
void to_json(Json::json& j, const OllamaChatRequest& request);
