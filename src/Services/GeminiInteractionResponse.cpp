#include "Services/GeminiInteractionResponse.h"

CompletionOutput GeminiInteractionResponse::output() const
{
    QString text;
    for (const Step& step : steps) {
        if (step.type != QStringLiteral("model_output")) {
            continue;
        }
        for (const Content& element : step.content) {
            if (element.type == QStringLiteral("text") && element.text) {
                text += *element.text;
            }
        }
    }
    return {text.trimmed(), status != QStringLiteral("completed")};
}

void from_json(const Json::json& j, GeminiInteractionResponse::Content& content)
{
    content.type = Json::strictValue<QString>(j.at("type"));
    content.text = Json::optionalField<QString>(j, "text");
}

void from_json(const Json::json& j, GeminiInteractionResponse::Step& step)
{
    step.type = Json::strictValue<QString>(j.at("type"));
    step.content = j.at("content").get<std::vector<GeminiInteractionResponse::Content>>();
}

void from_json(const Json::json& j, GeminiInteractionResponse& response)
{
    response.status = Json::optionalField<QString>(j, "status");
    response.steps = j.at("steps").get<std::vector<GeminiInteractionResponse::Step>>();
}
