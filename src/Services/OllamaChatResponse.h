#pragma once

#include "Services/CompletionOutput.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>

// The reply of "/api/chat": the model's answer and, when the server says, why it stopped.
struct OllamaChatResponse {
    struct Message {
        QString content;

        bool operator==(const Message&) const = default;
    };

    Message message;
    std::optional<QString> doneReason; // "length" when the answer was cut off

    // The content, trimmed; cut off exactly when the server stopped at the output limit.
    CompletionOutput output() const;

    bool operator==(const OllamaChatResponse&) const = default;
};

// "message" with its string "content" is required; "done_reason" may be missing or null, but
// any other type fails the read. Other members are ignored.
void from_json(const Json::json& j, OllamaChatResponse& response);
