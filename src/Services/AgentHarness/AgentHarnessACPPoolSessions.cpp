#include "Services/AgentHarness/AgentHarnessACP.h"
#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessACPPool.h"
#include "Services/AgentHarness/AgentHarnessACPReplyCollector.h"
#include "Services/AgentHarness/AgentHarnessACPSessionConfiguration.h"
#include "Services/AgentHarness/AgentHarnessWorkspace.h"
#include "Utilities/CancellationError.h"

#include <QScopeGuard>
#include <utility>

namespace {

constexpr double newSessionTimeout = 30;
constexpr double closeTimeout = 10;

AgentHarnessJSON sessionParameters(const QString& sessionId)
{
    return AgentHarnessJSON::object({{"sessionId", sessionId}});
}

AgentHarnessJSON promptParameters(const QString& sessionId, const QString& prompt)
{
    return AgentHarnessJSON::object({
        {"sessionId", sessionId},
        {"prompt", AgentHarnessJSON::array({AgentHarnessJSON::object({{"type", "text"}, {"text", prompt}})})},
    });
}

QCoro::Task<> endSession(std::shared_ptr<AgentHarnessACPConnection> connection, bool canCloseSessions,
                         QString sessionId, QString workspace)
{
    if (canCloseSessions) {
        try {
            auto closing =
                connection->request(QStringLiteral("session/close"), sessionParameters(sessionId), closeTimeout);
            co_await std::move(closing);
        } catch (...) {
            // The agent forgets the session when its server stops at the latest.
        }
    }
    AgentHarnessWorkspace::removeWorkspace(workspace);
}

}

QCoro::Task<> AgentHarnessACPPool::prepare(Endpoint endpoint, Environment environment, SessionSettings settings)
{
    std::optional<Server> running;
    try {
        auto starting = server(endpoint, std::move(environment));
        running = co_await std::move(starting);
    } catch (...) {
        // The request that follows starts the server again and reports what fails.
    }
    Entry* entry = running ? entryOf(endpoint, *running) : nullptr;
    if (!entry) {
        co_return;
    }
    // A spare that failed to open stays: the request notices and opens a session itself.
    if (!entry->spare || entry->spare->settings != settings) {
        if (entry->spare) {
            discard(*entry->spare, *running);
        }
        entry->spare = Spare {settings, SharedTask<Session>(openSession(*running, settings, endpoint.launch, {}))};
    }
    scheduleIdleShutdown(endpoint);
}

QCoro::Task<AgentHarnessReply> AgentHarnessACPPool::reply(Endpoint endpoint, Environment environment,
                                                          SessionSettings settings, QString prompt, Deadline deadline,
                                                          std::stop_token stopToken)
{
    auto starting = server(endpoint, std::move(environment), stopToken);
    const Server running = co_await std::move(starting);
    beginRequest(endpoint);
    const auto requestEnd = qScopeGuard([this, endpoint] { endRequest(endpoint); });

    auto taking = takeSession(endpoint, running, settings, stopToken);
    const Session session = co_await std::move(taking);
    // Declared after the request's end, so the session is closed first.
    const auto sessionEnd = qScopeGuard([session, running] { close(session, running); });

    const auto collector = std::make_shared<AgentHarnessACP::ReplyCollector>(
        endpoint.launch.ignoredNoticePrefixes, endpoint.launch.retryNoticePrefix,
        endpoint.provider == LLMProvider::githubCopilot);
    running.connection->observe(session.id,
                                [collector](const AgentHarnessJSON& update) { collector->receive(update); });
    try {
        auto prompting = running.connection->request(
            QStringLiteral("session/prompt"), promptParameters(session.id, prompt), remaining(deadline), stopToken);
        const AgentHarnessJSON result = co_await std::move(prompting);
        const auto stopReason = result["stopReason"];
        co_return collector->reply(stopReason ? stopReason->stringValue() : std::nullopt);
    } catch (const CancellationError&) {
        running.connection->notify(QStringLiteral("session/cancel"), sessionParameters(session.id));
        throw;
    } catch (const AgentHarnessACPError& error) {
        // The agent may still be working on the prompt; one that failed on its own side is done.
        if (error.errorCase() == AgentHarnessACPError::Case::timedOut) {
            running.connection->notify(QStringLiteral("session/cancel"), sessionParameters(session.id));
        }
        throw;
    }
}

QCoro::Task<std::vector<LocalLLMModel>> AgentHarnessACPPool::models(Endpoint endpoint, Environment environment,
                                                                    std::stop_token stopToken)
{
    auto starting = server(endpoint, std::move(environment), stopToken);
    const Server running = co_await std::move(starting);
    beginRequest(endpoint);
    const auto requestEnd = qScopeGuard([this, endpoint] { endRequest(endpoint); });

    // The spare stays for the request it was opened for.
    if (const Entry* entry = entryOf(endpoint, running); entry && entry->spare) {
        auto opening = entry->spare->session.valueIfSucceeded(stopToken);
        if (const std::optional<Session> spare = co_await std::move(opening)) {
            co_return spare->models;
        }
    }
    auto opening = openSession(running, SessionSettings {}, endpoint.launch, stopToken);
    const Session session = co_await std::move(opening);
    close(session, running);
    co_return session.models;
}

QCoro::Task<AgentHarnessACPPool::Session>
AgentHarnessACPPool::takeSession(Endpoint endpoint, Server server, SessionSettings settings, std::stop_token stopToken)
{
    // Taken before anything is awaited, so that no concurrent request takes it too.
    Entry* entry = entryOf(endpoint, server);
    std::optional<Spare> spare = entry ? std::exchange(entry->spare, std::nullopt) : std::nullopt;
    if (spare && spare->settings != settings) {
        discard(*spare, server);
        spare.reset();
    }
    if (spare) {
        std::optional<Session> ready;
        try {
            auto opening = spare->session.valueIfSucceeded(stopToken);
            ready = co_await std::move(opening);
        } catch (const CancellationError&) {
            discard(*spare, server);
            throw;
        }
        if (ready && server.connection->isOpen()) {
            co_return *ready;
        }
        // Its server has stopped, and with it the session: only its folder is left.
        if (ready) {
            AgentHarnessWorkspace::removeWorkspace(ready->workspace);
        }
    }
    auto opening = openSession(server, settings, endpoint.launch, stopToken);
    co_return co_await std::move(opening);
}

QCoro::Task<AgentHarnessACPPool::Session> AgentHarnessACPPool::openSession(Server server, SessionSettings settings,
                                                                           AgentHarnessACPLaunch launch,
                                                                           std::stop_token stopToken)
{
    const QString workspace = AgentHarnessWorkspace::makeWorkspace();
    AgentHarnessJSON result;
    std::exception_ptr failure;
    try {
        auto opening = server.connection->request(
            QStringLiteral("session/new"),
            AgentHarnessJSON::object({{"cwd", workspace}, {"mcpServers", AgentHarnessJSON::array({})}}),
            newSessionTimeout, stopToken);
        result = co_await std::move(opening);
    } catch (...) {
        failure = std::current_exception();
    }
    const auto idValue = result["sessionId"];
    const std::optional<QString> id = idValue ? idValue->stringValue() : std::nullopt;
    if (failure || !id) {
        AgentHarnessWorkspace::removeWorkspace(workspace);
        if (failure) {
            std::rethrow_exception(failure);
        }
        throw AgentHarnessACPError::incompatible();
    }

    const Session session {*id, workspace, AgentHarnessACP::models(result)};
    AgentHarnessACPSessionConfiguration configuration(
        server.connection, *id, AgentHarnessACP::configOptions(result["configOptions"]), stopToken);
    try {
        auto configuring = configuration.apply(launch.preferredMode, settings.model, settings.minimizesReasoning);
        co_await std::move(configuring);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        close(session, server);
        std::rethrow_exception(failure);
    }
    co_return session;
}

void AgentHarnessACPPool::close(const Session& session, const Server& server)
{
    server.connection->stopObserving(session.id);
    endSession(server.connection, server.canCloseSessions, session.id, session.workspace);
}

QCoro::Task<> AgentHarnessACPPool::discard(Spare spare, Server server)
{
    auto opening = spare.session.valueIfSucceeded();
    if (const std::optional<Session> session = co_await std::move(opening)) {
        close(*session, server);
    }
}

double AgentHarnessACPPool::remaining(Deadline deadline)
{
    const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
    if (left.count() <= 0) {
        throw AgentHarnessACPError::timedOut();
    }
    return left.count();
}

AgentHarnessACPPool::Entry* AgentHarnessACPPool::entryOf(const Endpoint& endpoint, const Server& server)
{
    const auto found = entries_.find(endpoint);
    if (found == entries_.end()) {
        return nullptr;
    }
    const std::optional<Server> started = found->server.result();
    return started && started->connection == server.connection ? &*found : nullptr;
}
