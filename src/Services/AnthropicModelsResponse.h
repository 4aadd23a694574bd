#pragma once

#include "Models/LocalLLMModel.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// Anthropic's model list.
struct AnthropicModelsResponse {
    struct Model {
        QString id;
        std::optional<QString> displayName;

        bool operator==(const Model&) const = default;
    };

    std::vector<Model> data;

    // In the reply's order, each shown by its display name, or its identifier without one.
    std::vector<LocalLLMModel> models() const;
};

// Strict: "data" must be an array and every element needs a string "id"; "display_name" may be
// missing or null, but any other type fails the read. Other members are ignored.
void from_json(const Json::json& j, AnthropicModelsResponse::Model& model);
void from_json(const Json::json& j, AnthropicModelsResponse& response);
