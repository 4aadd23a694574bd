#pragma once

#include "Models/LocalLLMModel.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>
#include <vector>

// Gemini's model list, whose names are resource names such as "models/gemini-pro".
struct GeminiModelsResponse {
    struct Model {
        QString name;
        std::optional<QString> displayName;

        bool operator==(const Model&) const = default;
    };

    std::vector<Model> models;

    // In the reply's order: the identifier is the name without one leading "models/"; shown by
    // the display name, or the whole name as received without one. Nothing is filtered.
    std::vector<LocalLLMModel> offered() const;
};

// Strict: "models" must be an array and every element needs a string "name"; "displayName" may
// be missing or null, but any other type fails the read. Other members are ignored.
void from_json(const Json::json& j, GeminiModelsResponse::Model& model);
void from_json(const Json::json& j, GeminiModelsResponse& response);
