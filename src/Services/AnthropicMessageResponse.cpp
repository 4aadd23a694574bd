#include "Services/AnthropicMessageResponse.h"

CompletionOutput AnthropicMessageResponse::output() const
{
    QString text;
    for (const Content& block : content) {
        if (block.type == QStringLiteral("text") && block.text) {
            text += *block.text;
        }
    }
    return {text.trimmed(), stopReason != QStringLiteral("end_turn")};
}

void from_json(const Json::json& j, AnthropicMessageResponse::Content& content)
{
    content.type = Json::strictValue<QString>(j.at("type"));
    content.text = Json::optionalField<QString>(j, "text");
}

void from_json(const Json::json& j, AnthropicMessageResponse& response)
{
    response.content = j.at("content").get<std::vector<AnthropicMessageResponse::Content>>();
    response.stopReason = Json::optionalField<QString>(j, "stop_reason");
}
