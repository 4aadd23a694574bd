#include "Services/OllamaChatRequest.h"

OllamaChatRequest OllamaChatRequest::make(const QString& model, const QString& instructions, const QString& input,
                                          const LocalLLMGenerationSettings& settings)
{
    OllamaChatRequest request;
    request.model = model;
    request.messages = {Message::system(instructions), Message::user(input)};
    request.think = !settings.disablesReasoning;
    request.options = OllamaGenerationOptions::from(settings);
    request.keepAlive = settings.keepAlive;
    return request;
}

void to_json(Json::json& j, const OllamaChatRequest& request)
{
    j = Json::json {
        {"model", request.model}, {"messages", request.messages}, {"stream", request.stream},
        {"think", request.think}, {"options", request.options},   {"keep_alive", request.keepAlive},
    };
}
