#include "Services/GeminiModelsResponse.h"

std::vector<LocalLLMModel> GeminiModelsResponse::offered() const
{
    const QString prefix = QStringLiteral("models/");
    std::vector<LocalLLMModel> offered;
    for (const Model& model : models) {
        const QString id = model.name.startsWith(prefix) ? model.name.mid(prefix.size()) : model.name;
        offered.push_back({id, model.displayName.value_or(model.name), std::nullopt});
    }
    return offered;
}

void from_json(const Json::json& j, GeminiModelsResponse::Model& model)
{
    model.name = Json::strictValue<QString>(j.at("name"));
    model.displayName = Json::optionalField<QString>(j, "displayName");
}

void from_json(const Json::json& j, GeminiModelsResponse& response)
{
    response.models = j.at("models").get<std::vector<GeminiModelsResponse::Model>>();
}
