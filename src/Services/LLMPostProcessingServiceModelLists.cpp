// The models a rewriting back-end offers, for the user to pick from.

#include "Services/LLMPostProcessingService.h"

#include "Services/AnthropicModelsResponse.h"
#include "Services/GeminiModelsResponse.h"
#include "Services/OllamaTagsResponse.h"
#include "Services/OpenAIModelsResponse.h"

namespace {

using Error = LLMPostProcessingError;

// The services whose endpoint already carries their version path list under "/models".
QString cloudOpenAIPath(const QString& path, LLMProvider provider)
{
    return provider == LLMProvider::openAI ? QStringLiteral("/v1") + path : path;
}

}

QCoro::Task<std::vector<LocalLLMModel>>
LLMPostProcessingService::availableModels(LLMPostProcessingConfiguration configuration)
{
    const LLMProvider provider = configuration.provider;
    if (isAgentHarness(provider)) {
        const AgentHarnessStatus status = co_await agentHarnessStatus(configuration);
        co_return status.models;
    }
    if (!LLMPostProcessingConfiguration::isValidEndpoint(configuration.endpoint, provider)) {
        throw Error(Error::Case::unsafeEndpoint);
    }

    switch (provider) {
    case LLMProvider::ollama: {
        const auto reply = co_await localServer_.request<OllamaTagsResponse>(QStringLiteral("/api/tags"), "GET",
                                                                             configuration, std::nullopt);
        std::vector<LocalLLMModel> models;
        for (const auto& model : reply.models) {
            models.push_back({model.name, model.name, std::nullopt});
        }
        co_return models;
    }
    case LLMProvider::openAICompatible: {
        const auto reply = co_await localServer_.request<OpenAIModelsResponse>(QStringLiteral("/v1/models"), "GET",
                                                                               configuration, std::nullopt);
        co_return reply.models();
    }
    // Azure lists deployments only through its management API, which takes other credentials.
    case LLMProvider::azureOpenAI: co_return std::vector<LocalLLMModel> {};
    default: break;
    }

    const QString apiKey = co_await usableAPIKey(provider);
    switch (provider) {
    case LLMProvider::anthropic: {
        const auto reply = co_await cloudServer_.request<AnthropicModelsResponse>(QStringLiteral("/v1/models"), "GET",
                                                                                  configuration, apiKey, std::nullopt);
        co_return reply.models();
    }
    case LLMProvider::gemini: {
        const auto reply = co_await cloudServer_.request<GeminiModelsResponse>(QStringLiteral("/v1/models"), "GET",
                                                                               configuration, apiKey, std::nullopt);
        co_return reply.offered();
    }
    default: {
        const auto reply = co_await cloudServer_.request<OpenAIModelsResponse>(
            cloudOpenAIPath(QStringLiteral("/models"), provider), "GET", configuration, apiKey, std::nullopt);
        co_return reply.models();
    }
    }
}
