#pragma once

#include "Models/LLMProvider.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/AgentHarness/AgentHarnessRequest.h"
#include "Services/AgentHarness/AgentHarnessStatus.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stop_token>

// How the rewriting service reaches the runner of command-line agent tools. Failures are
// LLMPostProcessingError harness cases, or the platform's own errors unchanged. Called on the
// main thread.
class AgentHarnessServicing {
public:
    virtual ~AgentHarnessServicing() = default;

    virtual QCoro::Task<AgentHarnessReply> generate(AgentHarnessRequest request, std::stop_token cancellation) = 0;
    virtual QCoro::Task<AgentHarnessStatus> status(LLMProvider provider, QString executablePath) = 0;
    // The full path of the tool's executable where the user's tool folders hold one; nothing
    // for the custom command, or when none is found. Never fails.
    virtual QCoro::Task<std::optional<QString>> locate(LLMProvider provider) = 0;
    // Starts readying the tool and a session for the model in the background; returns at once.
    virtual void prepare(LLMProvider provider, const QString& executablePath, const QString& model,
                         bool minimizesReasoning) = 0;
};
