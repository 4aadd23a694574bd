#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LocalLLMModel.h"
#include "Services/AgentHarness/AgentHarnessStatus.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// What the rewriting settings model asks of the language-model back-ends: listing, testing,
// finding and readying agent tools, and managing a local Ollama server's models. The app's
// answers come from the rewriting service; failures are its errors, unchanged. Main thread.
class RewritingConnectionServicing {
public:
    virtual ~RewritingConnectionServicing() = default;

    virtual QCoro::Task<std::vector<LocalLLMModel>> availableModels(LLMPostProcessingConfiguration configuration) = 0;
    // The seconds until the test request was answered.
    virtual QCoro::Task<double> verifyCloudRefinementConnection(LLMPostProcessingConfiguration configuration) = 0;
    virtual QCoro::Task<AgentHarnessStatus> agentHarnessStatus(LLMPostProcessingConfiguration configuration) = 0;
    // Never fails.
    virtual QCoro::Task<std::optional<QString>> locateAgentHarness(LLMProvider provider) = 0;
    // Returns at once.
    virtual void prepareAgentHarness(const LLMPostProcessingConfiguration& configuration, bool evenIfDisabled) = 0;

    virtual QCoro::Task<QSet<QString>> loadedOllamaModels(QString endpoint) = 0;
    virtual QCoro::Task<> pullOllamaModel(QString name, QString endpoint) = 0;
    virtual QCoro::Task<> deleteOllamaModel(QString name, QString endpoint) = 0;
    virtual QCoro::Task<> unloadOllamaModel(QString name, QString endpoint) = 0;
};
