#include "Services/OpenAIChatRequest.h"

OpenAIChatRequest OpenAIChatRequest::make(const QString& model, const QString& instructions, const QString& input,
                                          const LocalLLMGenerationSettings& settings)
{
    return {model,
            {Message::system(instructions), Message::user(input)},
            settings.temperature,
            settings.maximumOutputTokens};
}

void to_json(Json::json& j, const OpenAIChatRequest& request)
{
    j = Json::json {
        {"model", request.model},
        {"messages", request.messages},
        {"temperature", request.temperature},
        {"max_tokens", request.maximumOutputTokens},
    };
}
