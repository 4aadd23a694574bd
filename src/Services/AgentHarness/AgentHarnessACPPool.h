#pragma once

#include "Models/LLMProvider.h"
#include "Models/LocalLLMModel.h"
#include "Services/AgentHarness/AgentHarnessACPConnection.h"
#include "Services/AgentHarness/AgentHarnessACPLaunch.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Utilities/SharedTask.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

// Agent tools that speak the Agent Client Protocol are kept running, one initialised server
// per launch of a tool, shared by concurrent requests and shut down after a while unused; a
// launch that proved unable to serve the protocol is remembered, so its requests run the tool
// once instead. Each server keeps one session opened ahead, so that a request finds its
// session configured and needs only its prompt.
//
//     pool.prepare(endpoint, environment, settings);          // when a dictation starts
//     ...
//     const AgentHarnessReply reply =
//         co_await pool.reply(endpoint, environment, settings, prompt, deadline, stopToken);
//
// GUI thread only; its state is touched nowhere else, so it needs no lock.
class AgentHarnessACPPool {
public:
    using Environment = AgentHarnessProcessRunner::Environment;

    // The key of a pooled server: which installed tool, started how.
    struct Endpoint {
        LLMProvider provider;
        QString executable;
        QString identity; // changes when the tool is replaced in place
        AgentHarnessACPLaunch launch;

        bool operator==(const Endpoint&) const = default;
    };

    struct Server {
        std::shared_ptr<AgentHarnessACPConnection> connection;
        bool canCloseSessions = false; // the agent accepts "session/close"
        QString workspace; // the server's working folder, removed when it is retired
    };

    // What a request wants of its session; a session opened ahead serves only equal settings.
    struct SessionSettings {
        QString model; // empty: the agent's own choice
        bool minimizesReasoning = false;

        bool operator==(const SessionSettings&) const = default;
    };

    // One session of a server, used for one prompt.
    struct Session {
        QString id; // the agent's
        QString workspace; // the session's own working folder, removed when it is closed
        std::vector<LocalLLMModel> models; // offered when it was opened
    };

    using Deadline = std::chrono::steady_clock::time_point;

    static constexpr std::chrono::seconds defaultIdleLifetime {600};

    AgentHarnessACPPool(std::chrono::milliseconds idleLifetime, QString clientVersion,
                        AgentHarnessProcessRunner& runner);
    ~AgentHarnessACPPool();
    static AgentHarnessACPPool& shared();
    // The app's version as sent to agents; "1" when it has none.
    static QString appVersion();

    bool isIncompatible(const Endpoint& endpoint) const;

    // Starts the endpoint's server when none runs and opens a session with the settings ahead
    // of the request that will want it. Never fails: a failed opening is noticed, and
    // replaced, by the request.
    QCoro::Task<> prepare(Endpoint endpoint, Environment environment, SessionSettings settings);
    // Sends the prompt on a session of its own (the one opened ahead when its settings match)
    // and answers the agent's reply, or throws: the server's start failures,
    // AgentHarnessACPError (timedOut also when the deadline passed before the prompt went out),
    // LLMPostProcessingError (harnessModelUnavailable, or what the reply shows), or
    // CancellationError once the stop token is triggered.
    QCoro::Task<AgentHarnessReply> reply(Endpoint endpoint, Environment environment, SessionSettings settings,
                                         QString prompt, Deadline deadline, std::stop_token stopToken = {});
    // The models the agent offers in a session; those of the session opened ahead when there
    // is one.
    QCoro::Task<std::vector<LocalLLMModel>> models(Endpoint endpoint, Environment environment,
                                                   std::stop_token stopToken = {});

    // The endpoint's running server, started when there is none (or it closed); the
    // environment is used only for a start. Throws the start's failure: harnessNotFound when
    // the tool cannot start, AgentHarnessACPError (incompatible, closed, remote, timedOut), or
    // the working folder's filesystem_error. A cancelled caller gets CancellationError; the
    // start goes on for the others.
    QCoro::Task<Server> server(Endpoint endpoint, Environment environment, std::stop_token stopToken = {});

    // Requests in flight hold the idle shutdown off; the last one's end arms it again.
    void beginRequest(const Endpoint& endpoint);
    void endRequest(const Endpoint& endpoint);
    void scheduleIdleShutdown(const Endpoint& endpoint);

    // Removes the endpoint's server and stops it in the background.
    void retire(const Endpoint& endpoint);

private:
    // The session opened ahead, and the settings it was opened with.
    struct Spare {
        SessionSettings settings;
        SharedTask<Session> session;
    };

    struct Entry {
        QUuid id; // of this start; later callbacks for another start do nothing
        SharedTask<Server> server;
        std::optional<Spare> spare;
        int activeRequests = 0;
        std::shared_ptr<QTimer> idleTimer;
    };

    static QCoro::Task<Server> startServer(Endpoint endpoint, Environment environment, QString clientVersion,
                                           AgentHarnessProcessRunner& runner, std::function<void()> onClose);
    static QCoro::Task<> shutDown(SharedTask<Server> server, std::optional<Spare> spare);
    // The endpoint's server when it is running, or the one another caller started after it
    // closed; nothing when a new one is to be started.
    QCoro::Task<std::optional<Server>> reusableServer(Endpoint endpoint, std::stop_token stopToken);
    void retireReplacedServers(const Endpoint& endpoint);
    std::function<void()> closeCallback(const Endpoint& endpoint, const QUuid& entryID);

    void serverClosed(const Endpoint& endpoint, const QUuid& entryID);
    void expire(const Endpoint& endpoint, const QUuid& entryID);
    bool hasEntry(const Endpoint& endpoint, const QUuid& entryID) const;
    // The endpoint's entry while it is the one that started this server.
    Entry* entryOf(const Endpoint& endpoint, const Server& server);

    // The session opened ahead when it suits the settings, else a new one; the entry is left
    // without a session opened ahead either way.
    QCoro::Task<Session> takeSession(Endpoint endpoint, Server server, SessionSettings settings,
                                     std::stop_token stopToken);
    // A new session in a folder of its own, with the launch's mode, the model and the reasoning
    // level applied where the agent offers them.
    static QCoro::Task<Session> openSession(Server server, SessionSettings settings, AgentHarnessACPLaunch launch,
                                            std::stop_token stopToken);
    // Ends the session in the background: "session/close" when the agent takes it, then its
    // folder is removed.
    static void close(const Session& session, const Server& server);
    // Closes the spare, once it has opened, in the background.
    static QCoro::Task<> discard(Spare spare, Server server);
    // The seconds left; throws AgentHarnessACPError::timedOut when there are none.
    static double remaining(Deadline deadline);
    // Marks the endpoint when the failure shows it cannot serve the protocol; answers what to
    // throw.
    std::exception_ptr rememberingIncompatibility(const Endpoint& endpoint, std::exception_ptr failure);

    const std::chrono::milliseconds idleLifetime_;
    const QString clientVersion_;
    AgentHarnessProcessRunner& runner_;
    QHash<Endpoint, Entry> entries_;
    QSet<Endpoint> incompatibleEndpoints_;
    // Work posted for later is dropped once the pool is gone.
    QObject context_;
};

size_t qHash(const AgentHarnessACPPool::Endpoint& endpoint, size_t seed = 0);
