#include "Services/OllamaChatResponse.h"

CompletionOutput OllamaChatResponse::output() const
{
    return {message.content.trimmed(), doneReason == QStringLiteral("length")};
}

void from_json(const Json::json& j, OllamaChatResponse& response)
{
    response.message.content = Json::strictValue<QString>(j.at("message").at("content"));
    response.doneReason = Json::optionalField<QString>(j, "done_reason");
}
