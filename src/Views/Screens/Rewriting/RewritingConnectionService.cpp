#include "Views/Screens/Rewriting/RewritingConnectionService.h"

#include "Services/LLMPostProcessingService.h"

RewritingConnectionService::RewritingConnectionService(LLMPostProcessingService& service)
    : service_(service)
{
}

RewritingConnectionService& RewritingConnectionService::shared()
{
    static RewritingConnectionService service(LLMPostProcessingService::shared());
    return service;
}

QCoro::Task<std::vector<LocalLLMModel>>
RewritingConnectionService::availableModels(LLMPostProcessingConfiguration configuration)
{
    return service_.availableModels(std::move(configuration));
}

QCoro::Task<double>
RewritingConnectionService::verifyCloudRefinementConnection(LLMPostProcessingConfiguration configuration)
{
    return service_.verifyCloudRefinementConnection(std::move(configuration));
}

QCoro::Task<AgentHarnessStatus>
RewritingConnectionService::agentHarnessStatus(LLMPostProcessingConfiguration configuration)
{
    return service_.agentHarnessStatus(std::move(configuration));
}

QCoro::Task<std::optional<QString>> RewritingConnectionService::locateAgentHarness(LLMProvider provider)
{
    return service_.locateAgentHarness(provider);
}

void RewritingConnectionService::prepareAgentHarness(const LLMPostProcessingConfiguration& configuration,
                                                     bool evenIfDisabled)
{
    service_.prepareAgentHarness(configuration, evenIfDisabled);
}

QCoro::Task<QSet<QString>> RewritingConnectionService::loadedOllamaModels(QString endpoint)
{
    return service_.loadedOllamaModels(std::move(endpoint));
}

QCoro::Task<> RewritingConnectionService::pullOllamaModel(QString name, QString endpoint)
{
    return service_.pullOllamaModel(std::move(name), std::move(endpoint));
}

QCoro::Task<> RewritingConnectionService::deleteOllamaModel(QString name, QString endpoint)
{
    return service_.deleteOllamaModel(std::move(name), std::move(endpoint));
}

QCoro::Task<> RewritingConnectionService::unloadOllamaModel(QString name, QString endpoint)
{
    return service_.unloadOllamaModel(std::move(name), std::move(endpoint));
}
