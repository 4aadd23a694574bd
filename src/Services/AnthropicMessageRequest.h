#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Services/ChatMessage.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// The body of "POST" "/v1/messages" to Anthropic: the instruction as "system" and one "user"
// message. Every member is always written; it carries no temperature and no streaming.
struct AnthropicMessageRequest {
    using Message = ChatMessage;

    QString model;
    int maximumOutputTokens = 0;
    QString system;
    std::vector<Message> messages;

    // The output limit is the passed settings' own; without settings (a dictation rewrite) it
    // is the transcript's length in UTF-8 bytes, held between 1024 and 8192.
    static AnthropicMessageRequest make(const QString& model, const QString& instructions, const QString& input,
                                        const QString& transcript,
                                        const std::optional<LocalLLMGenerationSettings>& settings);

    bool operator==(const AnthropicMessageRequest&) const = default;
};

// The output limit under "max_tokens".
void to_json(Json::json& j, const AnthropicMessageRequest& request);
