#include "Services/AnthropicModelsResponse.h"

std::vector<LocalLLMModel> AnthropicModelsResponse::models() const
{
    std::vector<LocalLLMModel> models;
    for (const Model& model : data) {
        models.push_back({model.id, model.displayName.value_or(model.id), std::nullopt});
    }
    return models;
}

void from_json(const Json::json& j, AnthropicModelsResponse::Model& model)
{
    model.id = Json::strictValue<QString>(j.at("id"));
    model.displayName = Json::optionalField<QString>(j, "display_name");
}

void from_json(const Json::json& j, AnthropicModelsResponse& response)
{
    response.data = j.at("data").get<std::vector<AnthropicModelsResponse::Model>>();
}
