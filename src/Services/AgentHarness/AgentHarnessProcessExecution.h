#pragma once

#include "Services/AgentHarness/AgentHarnessProcessResult.h"

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <variant>
#include <vector>

class QSocketNotifier;
class QTimer;

// One running one-shot child of the process runner, and nothing else's business: it feeds the
// child's input, collects its output within limits, enforces the time-out and stops the child's
// process group when the run ends early. Everything happens on the GUI thread's event loop.
//
//     auto execution = std::make_shared<AgentHarnessProcessExecution>(pid, limit, linger, test, onReaped);
//     execution->begin(input, inputFd, outputFd, errorFd, timeout); // takes the descriptors
//     const AgentHarnessProcessResult result = co_await execution->outcome();
//
// The outcome is decided once, and the caller may resume while the child still runs; the
// execution keeps itself alive until the child has been reaped and every descriptor is closed.
// The child's exit is first seen without reaping it, so that its process-group id cannot be
// reused while signals to the group are still due.
class AgentHarnessProcessExecution : public std::enable_shared_from_this<AgentHarnessProcessExecution> {
public:
    using Seconds = std::chrono::duration<double>;
    using ReplyTest = std::function<bool(const QByteArray&)>;

    AgentHarnessProcessExecution(pid_t pid, qsizetype maximumOutputBytes, Seconds lingerAfterReply,
                                 ReplyTest isReplyComplete, std::function<void()> onReaped);
    ~AgentHarnessProcessExecution();

    AgentHarnessProcessExecution(const AgentHarnessProcessExecution&) = delete;
    AgentHarnessProcessExecution& operator=(const AgentHarnessProcessExecution&) = delete;

    // Takes ownership of the three descriptors (the app's ends of the child's pipes).
    void begin(QByteArray standardInput, int inputDescriptor, int outputDescriptor, int errorDescriptor,
               Seconds timeout);

    // Ends the run with a CancellationError and stops the child, unless an outcome came first.
    void cancel();

    class OutcomeAwaiter {
    public:
        explicit OutcomeAwaiter(std::shared_ptr<AgentHarnessProcessExecution> execution);
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> caller);
        // The result, or the failure thrown.
        AgentHarnessProcessResult await_resume();

    private:
        std::shared_ptr<AgentHarnessProcessExecution> execution_;
    };
    OutcomeAwaiter outcome();

private:
    using Outcome = std::variant<AgentHarnessProcessResult, std::exception_ptr>;
    enum class Stream { output, diagnostics };

    struct Source {
        int descriptor = -1;
        QSocketNotifier* notifier = nullptr;
    };

    Source makeReadSource(int descriptor, Stream stream);
    void startInput(QByteArray bytes, int descriptor);
    void writePendingInput();
    void readAvailable(Stream stream);
    void receiveOutput(const QByteArray& bytes);
    void receiveDiagnostics(const QByteArray& bytes);
    void closeStream(Stream stream);
    void retire(Source& source);

    void checkForExit();
    void endStreamGrace();
    void reapWhenNoSignalIsDue();
    void completeIfFinished();
    void releaseWhenDone();
    bool finish(Outcome outcome);
    AgentHarnessProcessResult result(std::optional<int32_t> exitStatus) const;

    void terminate();
    void send(int signal);
    void schedule(Seconds after, bool repeats, std::function<void()> action);

    pid_t pid_;
    qsizetype maximumOutputBytes_;
    Seconds lingerAfterReply_;
    ReplyTest isReplyComplete_;
    std::function<void()> onReaped_;

    // Parent of every notifier and timer, so that they go with the execution.
    QObject context_;
    std::unique_ptr<char[]> readBuffer_;
    QByteArray output_;
    QByteArray diagnostics_;
    QByteArray pendingInput_;
    qsizetype writtenInput_ = 0;
    Source inputSource_;
    Source outputSource_;
    Source diagnosticsSource_;
    Source exitSource_;
    std::vector<QTimer*> timers_;
    bool isOutputClosed_ = false;
    bool isDiagnosticsClosed_ = false;
    // Set when the exit is seen; the child stays unreaped (a zombie) until no signal is due.
    std::optional<int32_t> exitStatus_;
    bool isWaitingForStreams_ = false;
    bool isKillDue_ = false;
    bool isReaped_ = false;
    // While the leader is unreaped its pid names this group and no other; never signal after.
    bool isGroupIdHeld_ = true;
    bool isTornDown_ = false;
    std::optional<Outcome> outcome_;
    std::coroutine_handle<> continuation_;
    // Keeps the execution alive, beyond its caller, until the child is reaped and torn down.
    std::shared_ptr<AgentHarnessProcessExecution> self_;
};
