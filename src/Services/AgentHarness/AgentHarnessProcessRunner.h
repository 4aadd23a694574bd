#pragma once

#include "Services/AgentHarness/AgentHarnessProcessResult.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <sys/types.h>

// Starts every child process of the agent harness and remembers each live one, so that all of
// them can be stopped when the app quits. A child leads a new session and process group (its
// group id is its pid, it has no controlling terminal), has exactly the environment its caller
// builds and nothing of the app's, starts in the given folder, inherits only descriptors 0 to 2,
// and talks to the app over pipes.
//
//     const AgentHarnessProcessResult result = co_await AgentHarnessProcessRunner::shared().run(
//         tool, arguments, environment, workspace, input, 30s, stopToken);
//     // A non-zero result.exitStatus is the caller's to judge; an empty one means that
//     // isReplyComplete ended the run early.
//
// Call run on the GUI thread: its child is watched from that thread's event loop, which must
// keep running (never wait for the outcome by blocking it). Throws AgentHarnessProcessError,
// or CancellationError once the stop token is triggered; either way the child's process group
// is stopped (SIGTERM, SIGKILL 2 s later). Nothing here writes a log line: arguments,
// environment and output may hold the user's secrets.
class AgentHarnessProcessRunner {
public:
    using Environment = QMap<QString, QString>;
    using Seconds = std::chrono::duration<double>;
    using ReplyTest = std::function<bool(const QByteArray&)>;

    static constexpr qsizetype defaultMaximumOutputBytes = 4 * 1024 * 1024;
    static constexpr Seconds defaultLingerAfterReply {20.0};

    // The receiver owns the three descriptors (the app's ends of the pipes) and closes them.
    struct SpawnedProcess {
        pid_t pid;
        int standardInput;
        int standardOutput;
        int standardError;
    };

    AgentHarnessProcessRunner();
    static AgentHarnessProcessRunner& shared();

    // Starts a child; executablePath is a full path and is not looked up. Throws
    // AgentHarnessProcessError::launchFailed with the system error number; every descriptor
    // is closed then. The caller registers the child when it keeps it.
    static SpawnedProcess spawn(const QString& executablePath, const QStringList& arguments,
                                const Environment& environment, const QString& workingDirectory);

    // The process groups that terminateAll stops. Thread-safe.
    void registerProcess(pid_t pid);
    void unregisterProcess(pid_t pid);
    std::set<pid_t> activeProcessGroups() const;

    // Runs a child to its outcome: its result, or the first of time-out (timeout zero or less
    // expires at once), output beyond maximumOutputBytes and cancellation. isReplyComplete sees
    // all standard output so far after each chunk; true ends the run at once with a result
    // without exit status, and a child still running lingerAfterReply later is stopped. onExit
    // is called once the child has been reaped, also after run has returned.
    QCoro::Task<AgentHarnessProcessResult> run(QString executablePath, QStringList arguments, Environment environment,
                                               QString workingDirectory, QByteArray standardInput, Seconds timeout,
                                               std::stop_token stopToken = {}, ReplyTest isReplyComplete = {},
                                               std::function<void()> onExit = {},
                                               qsizetype maximumOutputBytes = defaultMaximumOutputBytes,
                                               Seconds lingerAfterReply = defaultLingerAfterReply);

    // SIGTERM to every registered group, once each; nothing is awaited. For the app's quit.
    void terminateAll();
    // The end of the app's quit, some time after terminateAll: waits, without running the event
    // loop, until every registered child has exited, for at most the grace, then sends SIGKILL to
    // the groups whose leader still runs, so that a tool ignoring SIGTERM does not outlive the
    // app; what an exited leader left behind is out of reach. Returns at once when nothing is
    // registered. GUI thread only.
    void killRemaining(std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

private:
    struct Registry;
    // Shared with the executions, which reach it weakly to unregister their child when reaped.
    std::shared_ptr<Registry> registry_;
};
