#pragma once

#include "Models/LLMProvider.h"
#include "Services/AgentHarness/AgentHarnessACPConnection.h"
#include "Services/AgentHarness/AgentHarnessACPLaunch.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Utilities/SharedTask.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <exception>
#include <memory>
#include <stop_token>

// Agent tools that speak the Agent Client Protocol are kept running, one initialised server
// per launch of a tool, shared by concurrent requests and shut down after a while unused; a
// launch that proved unable to serve the protocol is remembered, so its requests run the tool
// once instead.
//
//     const AgentHarnessACPPool::Server server = co_await pool.server(endpoint, environment);
//     pool.beginRequest(endpoint);
//     ... requests on server.connection ...
//     pool.endRequest(endpoint);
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

    static constexpr std::chrono::seconds defaultIdleLifetime {600};

    AgentHarnessACPPool(std::chrono::milliseconds idleLifetime, QString clientVersion,
                        AgentHarnessProcessRunner& runner);
    ~AgentHarnessACPPool();
    static AgentHarnessACPPool& shared();
    // The app's version as sent to agents; "1" when it has none.
    static QString appVersion();

    bool isIncompatible(const Endpoint& endpoint) const;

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
    struct Entry {
        QUuid id; // of this start; later callbacks for another start do nothing
        SharedTask<Server> server;
        int activeRequests = 0;
        std::shared_ptr<QTimer> idleTimer;
    };

    static QCoro::Task<Server> startServer(Endpoint endpoint, Environment environment, QString clientVersion,
                                           AgentHarnessProcessRunner& runner, std::function<void()> onClose);
    static QCoro::Task<> shutDown(SharedTask<Server> server);
    // The endpoint's server when it is running, or the one another caller started after it
    // closed; nothing when a new one is to be started.
    QCoro::Task<std::optional<Server>> reusableServer(Endpoint endpoint, std::stop_token stopToken);
    // The server of a start, or nothing when the start failed; a cancelled caller still fails.
    static QCoro::Task<std::optional<Server>> settled(SharedTask<Server> server, std::stop_token stopToken);
    void retireReplacedServers(const Endpoint& endpoint);
    std::function<void()> closeCallback(const Endpoint& endpoint, const QUuid& entryID);

    void serverClosed(const Endpoint& endpoint, const QUuid& entryID);
    void expire(const Endpoint& endpoint, const QUuid& entryID);
    bool hasEntry(const Endpoint& endpoint, const QUuid& entryID) const;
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
