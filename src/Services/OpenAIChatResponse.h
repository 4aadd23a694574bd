#pragma once

#include "Services/CompletionOutput.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// The reply of every OpenAI-style chat completion, from a cloud service or a local server.
struct OpenAIChatResponse {
    struct Choice {
        struct Message {
            std::optional<QString> content;

            bool operator==(const Message&) const = default;
        };

        Message message;
        std::optional<QString> finishReason;

        bool operator==(const Choice&) const = default;
    };

    std::vector<Choice> choices;

    // The first choice's content, trimmed; cut off exactly when its finish reason is "length".
    // Later choices are never read. Throws LLMPostProcessingError (invalidResponse) when there
    // is no choice or the first has no content.
    CompletionOutput output() const;

    bool operator==(const OpenAIChatResponse&) const = default;
};

// "choices" (an array) and each choice's "message" (an object) are required; "content" and
// "finish_reason" may be missing or null, but any other type fails the read. Other members are
// ignored.
void from_json(const Json::json& j, OpenAIChatResponse::Choice::Message& message);
void from_json(const Json::json& j, OpenAIChatResponse::Choice& choice);
void from_json(const Json::json& j, OpenAIChatResponse& response);
