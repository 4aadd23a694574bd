#pragma once

#include "Services/CompletionOutput.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// The reply of Gemini's interactions API.
struct GeminiInteractionResponse {
    struct Content {
        QString type;
        std::optional<QString> text;

        bool operator==(const Content&) const = default;
    };

    struct Step {
        QString type;
        std::vector<Content> content;

        bool operator==(const Step&) const = default;
    };

    std::optional<QString> status;
    std::vector<Step> steps;

    // The texts of the "text" elements of the "model_output" steps, in order, joined directly
    // and trimmed, possibly empty; complete only when the status is "completed".
    CompletionOutput output() const;

    bool operator==(const GeminiInteractionResponse&) const = default;
};

// "steps" (an array), each step's "type" and "content" (an array) and each element's "type"
// are required; "text" and "status" may be missing or null, but any other type fails the read.
// Other members are ignored.
void from_json(const Json::json& j, GeminiInteractionResponse::Content& content);
void from_json(const Json::json& j, GeminiInteractionResponse::Step& step);
void from_json(const Json::json& j, GeminiInteractionResponse& response);
