#pragma once

#include "Models/LLMProvider.h"
#include "Services/AgentHarness/AgentHarnessCapabilities.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

class AgentHarnessEnvironment;

// Learns what the installed version of a tool offers by running it with its help and version
// options (and, for Copilot and Codex, one listing each) in a private folder: the profiles pass
// only the flags its help lists. Each run is bounded by the run time-out.
//
//     AgentHarnessToolProbe probe(AgentHarnessEnvironment::shared());
//     const AgentHarnessCapabilities capabilities = co_await probe.probe(LLMProvider::claudeCode, tool);
//
// GUI thread only; the environment must outlive the probe and its tasks.
class AgentHarnessToolProbe {
public:
    using Seconds = AgentHarnessProcessRunner::Seconds;

    explicit AgentHarnessToolProbe(AgentHarnessEnvironment& environment, Seconds runTimeout = Seconds(20.0));

    // AgentHarnessCapabilities::none() for a tool that is never probed. Throws
    // LLMPostProcessingError: harnessUnsupported for a help without any "--" option, and the
    // help run's harnessNotFound, timedOut or rejectedOutput; std::filesystem::filesystem_error
    // when the working folder cannot be made. The version and listing runs never fail it.
    QCoro::Task<AgentHarnessCapabilities> probe(LLMProvider provider, QString executable);

private:
    // The run's result, or nothing for any failure.
    QCoro::Task<std::optional<AgentHarnessProcessResult>>
    optionalRun(QString executable, QStringList arguments, AgentHarnessProcessRunner::Environment environment,
                QString workingDirectory, std::stop_token stopToken = {});
    // The standard output of an extra run that finished with status 0, else nothing.
    QCoro::Task<std::optional<QByteArray>> listing(std::optional<QStringList> arguments, QString executable,
                                                   AgentHarnessProcessRunner::Environment environment,
                                                   QString workingDirectory);

    AgentHarnessEnvironment& environment_;
    const Seconds runTimeout_;
};
