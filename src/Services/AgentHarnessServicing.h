#pragma once

#include "Models/LLMProvider.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/AgentHarness/AgentHarnessRequest.h"
#include "Services/AgentHarness/AgentHarnessStatus.h"

#include <QCoroTask>
#include <QString>
#include <stop_token>

// How the rewriting service reaches the runner of command-line agent tools. Failures are
// LLMPostProcessingError harness cases, or the platform's own errors unchanged. Called on the
// main thread.
class AgentHarnessServicing {
public:
    virtual ~AgentHarnessServicing() = default;

    virtual QCoro::Task<AgentHarnessReply> generate(AgentHarnessRequest request, std::stop_token cancellation) = 0;
    virtual QCoro::Task<AgentHarnessStatus> status(LLMProvider provider, QString executablePath) = 0;
    // Starts readying the tool and a session for the model in the background; returns at once.
    virtual void prepare(LLMProvider provider, const QString& executablePath, const QString& model,
                         bool minimizesReasoning) = 0;
};
