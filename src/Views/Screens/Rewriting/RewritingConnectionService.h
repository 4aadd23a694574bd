#pragma once

#include "Views/Screens/Rewriting/RewritingConnectionServicing.h"

class LLMPostProcessingService;

// The settings model's back-ends in the app: the rewriting service.
class RewritingConnectionService : public RewritingConnectionServicing {
public:
    explicit RewritingConnectionService(LLMPostProcessingService& service);
    static RewritingConnectionService& shared();

    QCoro::Task<std::vector<LocalLLMModel>> availableModels(LLMPostProcessingConfiguration configuration) override;
    QCoro::Task<double> verifyCloudRefinementConnection(LLMPostProcessingConfiguration configuration) override;
    QCoro::Task<AgentHarnessStatus> agentHarnessStatus(LLMPostProcessingConfiguration configuration) override;
    QCoro::Task<std::optional<QString>> locateAgentHarness(LLMProvider provider) override;
    void prepareAgentHarness(const LLMPostProcessingConfiguration& configuration, bool evenIfDisabled) override;
    QCoro::Task<QSet<QString>> loadedOllamaModels(QString endpoint) override;
    QCoro::Task<> pullOllamaModel(QString name, QString endpoint) override;
    QCoro::Task<> deleteOllamaModel(QString name, QString endpoint) override;
    QCoro::Task<> unloadOllamaModel(QString name, QString endpoint) override;

private:
    LLMPostProcessingService& service_;
};
