#pragma once

#include "Services/CompletionOutput.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// The reply of Anthropic's messages API.
struct AnthropicMessageResponse {
    struct Content {
        QString type;
        std::optional<QString> text;

        bool operator==(const Content&) const = default;
    };

    std::vector<Content> content;
    std::optional<QString> stopReason;

    // The texts of the "text" blocks joined directly and trimmed, possibly empty; complete
    // only when the stop reason is "end_turn".
    CompletionOutput output() const;

    bool operator==(const AnthropicMessageResponse&) const = default;
};

// "content" (an array) and each block's "type" are required; "text" and "stop_reason" may be
// missing or null, but any other type fails the read. Other members are ignored.
void from_json(const Json::json& j, AnthropicMessageResponse::Content& content);
void from_json(const Json::json& j, AnthropicMessageResponse& response);
