#include "Services/OpenAIChatResponse.h"

#include "Services/LLMPostProcessingError.h"

CompletionOutput OpenAIChatResponse::output() const
{
    if (choices.empty() || !choices.front().message.content) {
        throw LLMPostProcessingError(LLMPostProcessingError::Case::invalidResponse);
    }
    const Choice& first = choices.front();
    return {first.message.content->trimmed(), first.finishReason == QStringLiteral("length")};
}

void from_json(const Json::json& j, OpenAIChatResponse::Choice::Message& message)
{
    // Its members are optional, but the message itself must be an object.
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the message is not an object", &j);
    }
    message.content = Json::optionalField<QString>(j, "content");
}

void from_json(const Json::json& j, OpenAIChatResponse::Choice& choice)
{
    choice.message = j.at("message").get<OpenAIChatResponse::Choice::Message>();
    choice.finishReason = Json::optionalField<QString>(j, "finish_reason");
}

void from_json(const Json::json& j, OpenAIChatResponse& response)
{
    response.choices = j.at("choices").get<std::vector<OpenAIChatResponse::Choice>>();
}
