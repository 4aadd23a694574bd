#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <vector>

// The reply of "/api/tags" (the models on disk) and of "/api/ps" (the models in memory).
struct OllamaTagsResponse {
    struct Model {
        QString name; // as the server spells it

        bool operator==(const Model&) const = default;
    };

    std::vector<Model> models;

    bool operator==(const OllamaTagsResponse&) const = default;
};

// Strict: "models" must be an array, and every element needs a string "name", or the whole
// reply fails to read. Other members are ignored.
void from_json(const Json::json& j, OllamaTagsResponse::Model& model);
void from_json(const Json::json& j, OllamaTagsResponse& response);
