#pragma once

#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessJSON.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <sys/types.h>

class QSocketNotifier;

// One agent tool run as an Agent Client Protocol server: JSON-RPC 2.0, one JSON object per line,
// over the child's standard streams. It owns the child's life: it notices the exit, closes the
// streams and stops the process group.
//
//     auto connection = AgentHarnessACPConnection::launch(tool, arguments, environment, folder,
//                                                         allowedKinds, runner, [] { /* post */ });
//     connection->observe(sessionId, [](const AgentHarnessJSON& update) { ... });
//     const AgentHarnessJSON result = co_await connection->request("session/prompt", params, 120);
//
// Everything runs on the GUI thread's event loop; call every operation there. What would
// change the connection (notify, observe, stopObserving, terminate, a request's registration)
// is posted and runs after the caller's current step, in the order asked. Nothing is logged:
// the tail of the tool's error output goes only into the closing error.
class AgentHarnessACPConnection : public std::enable_shared_from_this<AgentHarnessACPConnection> {
public:
    using UpdateHandler = std::function<void(const AgentHarnessJSON&)>;
    using Seconds = double;

    // Starts the tool through the runner and registers its process group there. Throws the
    // runner's AgentHarnessProcessError when it cannot start. onClose runs once, in the middle
    // of closing: it must only post work for later.
    static std::shared_ptr<AgentHarnessACPConnection>
    launch(const QString& executablePath, const QStringList& arguments,
           const AgentHarnessProcessRunner::Environment& environment, const QString& workingDirectory,
           QSet<QString> allowedToolKinds, AgentHarnessProcessRunner& runner, std::function<void()> onClose);
    ~AgentHarnessACPConnection();

    AgentHarnessACPConnection(const AgentHarnessACPConnection&) = delete;
    AgentHarnessACPConnection& operator=(const AgentHarnessACPConnection&) = delete;

    pid_t pid() const { return pid_; }
    bool isOpen() const { return !closure_; }

    // The response's result (null when it has none). Throws AgentHarnessACPError (remote,
    // timedOut, or the closing error) or CancellationError once the stop token is triggered;
    // neither a time-out nor a cancellation writes anything to the agent.
    QCoro::Task<AgentHarnessJSON> request(QString method, AgentHarnessJSON params, Seconds timeout,
                                          std::stop_token stopToken = {});
    // Dropped without a report once the connection has closed.
    void notify(const QString& method, const AgentHarnessJSON& params);
    // The handler gets the session's updates, replacing an earlier one; nothing once closed.
    void observe(const QString& session, UpdateHandler handler);
    void stopObserving(const QString& session);
    // Closes with an empty diagnostics text; the child is stopped if it does not exit.
    void terminate();

private:
    class Waiter;
    struct Source {
        int descriptor = -1;
        QSocketNotifier* notifier = nullptr;
    };
    enum class Stream { output, diagnostics };

    AgentHarnessACPConnection(AgentHarnessProcessRunner::SpawnedProcess spawned, QSet<QString> allowedToolKinds,
                              AgentHarnessProcessRunner& runner, std::function<void()> onClose);

    // Transport
    void start(int outputDescriptor, int errorDescriptor);
    Source makeReadSource(int descriptor, Stream stream);
    void readAvailable(Stream stream);
    void drainDiagnostics();
    void receiveOutput(const QByteArray& chunk);
    void receiveDiagnostics(const QByteArray& chunk);
    QString diagnosticText() const;
    void send(const AgentHarnessJSON& message);
    void flush();
    void closeInput();
    void shutdown(const AgentHarnessACPError& reason);
    void stopAfterDelay(int signal, bool thenKill);
    void reap();
    void signalGroup(int signal) const;
    // The notifier goes once its signal (which may be running) is over; then, when asked, the
    // descriptor closes.
    void retire(QSocketNotifier*& notifier, int descriptorToClose = -1);
    void retire(Source& source);

    // Requests and dispatch
    void registerRequest(std::int64_t id, const QString& method, const AgentHarnessJSON& params, Seconds timeout,
                         const std::shared_ptr<Waiter>& waiter);
    void abandon(std::int64_t id, std::exception_ptr error);
    void handle(const AgentHarnessJSON& message);
    void handleResponse(const AgentHarnessJSON& message);
    void answer(const AgentHarnessJSON& id, const QString& method, const std::optional<AgentHarnessJSON>& params);
    // Posts the work to run after the current step, while this connection exists.
    void post(std::function<void(AgentHarnessACPConnection&)> work);

    const pid_t pid_;
    const QSet<QString> allowedToolKinds_;
    AgentHarnessProcessRunner& runner_;
    std::function<void()> onClose_;

    QObject context_; // parent of every notifier and time-out
    int inputDescriptor_;
    QSocketNotifier* inputNotifier_ = nullptr; // only while bytes wait
    bool isInputClosed_ = false;
    QByteArray outgoing_;
    Source outputSource_;
    Source diagnosticsSource_;
    Source exitSource_;
    std::unique_ptr<char[]> readBuffer_;
    QByteArray incoming_;
    QByteArray diagnostics_;

    std::int64_t nextRequestID_ = 1;
    std::set<std::int64_t> unregisteredRequests_;
    std::set<std::int64_t> abandonedRequests_;
    std::map<std::int64_t, std::shared_ptr<Waiter>> pending_;
    std::map<QString, UpdateHandler> updateHandlers_;
    std::optional<AgentHarnessACPError> closure_;
    bool isReaped_ = false;
    // Keeps the connection alive, beyond the pool, until its child is reaped.
    std::shared_ptr<AgentHarnessACPConnection> self_;
};
