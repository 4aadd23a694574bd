#include "Services/OpenAIModelsResponse.h"

std::vector<LocalLLMModel> OpenAIModelsResponse::models() const
{
    std::vector<LocalLLMModel> models;
    for (const Model& model : data) {
        models.push_back({model.id, model.id, std::nullopt});
    }
    return models;
}

void from_json(const Json::json& j, OpenAIModelsResponse::Model& model)
{
    model.id = Json::strictValue<QString>(j.at("id"));
}

void from_json(const Json::json& j, OpenAIModelsResponse& response)
{
    response.data = j.at("data").get<std::vector<OpenAIModelsResponse::Model>>();
}
