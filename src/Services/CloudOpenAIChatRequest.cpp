#include "Services/CloudOpenAIChatRequest.h"

CloudOpenAIChatRequest CloudOpenAIChatRequest::make(LLMProvider provider, const QString& model,
                                                    const QString& instructions, const QString& input,
                                                    const LocalLLMGenerationSettings& settings, bool isConnectionTest)
{
    CloudOpenAIChatRequest request {
        model, {Message::system(instructions), Message::user(input)}, std::nullopt, std::nullopt};
    // Deployments on Azure differ in the members they accept, so they get only the two every one takes.
    if (provider != LLMProvider::azureOpenAI) {
        request.temperature = settings.temperature;
        if (isConnectionTest) {
            request.maximumOutputTokens = settings.maximumOutputTokens;
        }
    }
    return request;
}

void to_json(Json::json& j, const CloudOpenAIChatRequest& request)
{
    j = Json::json {{"model", request.model}, {"messages", request.messages}};
    if (request.temperature) {
        j["temperature"] = *request.temperature;
    }
    if (request.maximumOutputTokens) {
        j["max_completion_tokens"] = *request.maximumOutputTokens;
    }
}
