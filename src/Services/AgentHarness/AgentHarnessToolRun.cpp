#include "Services/AgentHarness/AgentHarnessToolRun.h"

#include "Services/AgentHarness/AgentHarnessProcessError.h"
#include "Services/LLMPostProcessingError.h"

#include <memory>

namespace AgentHarnessToolRun {

namespace {

LLMPostProcessingError::Case failureFor(AgentHarnessProcessError::Case errorCase)
{
    switch (errorCase) {
    case AgentHarnessProcessError::Case::launchFailed: return LLMPostProcessingError::Case::harnessNotFound;
    case AgentHarnessProcessError::Case::timedOut: return LLMPostProcessingError::Case::timedOut;
    case AgentHarnessProcessError::Case::outputTooLarge: return LLMPostProcessingError::Case::rejectedOutput;
    }
    return LLMPostProcessingError::Case::harnessFailed;
}

}

QCoro::Task<AgentHarnessProcessResult> run(QString executable, QStringList arguments,
                                           AgentHarnessProcessRunner::Environment environment, QString workingDirectory,
                                           QByteArray standardInput, AgentHarnessProcessRunner::Seconds timeout,
                                           AgentHarnessProcessRunner::ReplyTest isReplyComplete,
                                           std::function<void()> onExit, std::stop_token stopToken)
{
    // Called early on a failure, so the caller can rely on it having run; the later reap
    // then finds nothing left to call.
    auto pendingExit = std::make_shared<std::function<void()>>(std::move(onExit));
    const auto exitOnce = [pendingExit] {
        if (const auto onExit = std::exchange(*pendingExit, nullptr)) {
            onExit();
        }
    };

    try {
        co_return co_await AgentHarnessProcessRunner::shared().run(
            std::move(executable), std::move(arguments), std::move(environment), std::move(workingDirectory),
            std::move(standardInput), timeout, std::move(stopToken), std::move(isReplyComplete), exitOnce);
    } catch (const AgentHarnessProcessError& error) {
        exitOnce();
        throw LLMPostProcessingError(failureFor(error.errorCase()));
    }
}

}
