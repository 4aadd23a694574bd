#pragma once

#include "Models/LocalLLMModel.h"
#include "Utilities/Json.h"

#include <QString>
#include <vector>

// The OpenAI-style model list, of local OpenAI-compatible servers and of the cloud services
// that speak that dialect.
struct OpenAIModelsResponse {
    struct Model {
        QString id;

        bool operator==(const Model&) const = default;
    };

    std::vector<Model> data;

    // In the reply's order, each shown by its identifier.
    std::vector<LocalLLMModel> models() const;
};

// Strict: "data" must be an array and every element needs a string "id", or the whole reply
// fails to read. Other members are ignored.
void from_json(const Json::json& j, OpenAIModelsResponse::Model& model);
void from_json(const Json::json& j, OpenAIModelsResponse& response);
