#pragma once

#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

// The one way the harness runs a tool once as a child process (a request's one-shot road and
// the capability probes): the runner with the standard output cap and linger, its failures
// turned into the user-facing ones.
//
//     const QString workspace = AgentHarnessWorkspace::makeWorkspace();
//     const auto result = co_await AgentHarnessToolRun::run(tool, arguments, environment, workspace,
//         input, timeout, isReplyComplete, [workspace] { AgentHarnessWorkspace::removeWorkspace(workspace); },
//         stopToken);
namespace AgentHarnessToolRun {

// Answers the runner's result whatever the exit status; judging it is the caller's business.
// A runner failure throws LLMPostProcessingError: harnessNotFound when the tool did not start,
// timedOut, or rejectedOutput for output over 4 MiB; onExit has been called by then, and is
// not called again when the child is reaped later. A CancellationError passes unchanged, and
// onExit then follows the reap. Call on the GUI thread.
QCoro::Task<AgentHarnessProcessResult> run(QString executable, QStringList arguments,
                                           AgentHarnessProcessRunner::Environment environment, QString workingDirectory,
                                           QByteArray standardInput, AgentHarnessProcessRunner::Seconds timeout,
                                           AgentHarnessProcessRunner::ReplyTest isReplyComplete = {},
                                           std::function<void()> onExit = {}, std::stop_token stopToken = {});

}
