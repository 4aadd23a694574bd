#include "Services/OllamaTagsResponse.h"

void from_json(const Json::json& j, OllamaTagsResponse::Model& model)
{
    model.name = Json::strictValue<QString>(j.at("name"));
}

void from_json(const Json::json& j, OllamaTagsResponse& response)
{
    response.models = j.at("models").get<std::vector<OllamaTagsResponse::Model>>();
}
