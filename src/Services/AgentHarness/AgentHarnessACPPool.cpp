#include "Services/AgentHarness/AgentHarnessACPPool.h"

#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/AgentHarness/AgentHarnessWorkspace.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/CancellationError.h"
#include "Utilities/MainThread.h"

#include <QCoreApplication>

namespace {

constexpr double initializeTimeout = 30;

AgentHarnessJSON initializeParameters(const QString& clientVersion)
{
    return AgentHarnessJSON::object({
        {"protocolVersion", 1},
        {"clientCapabilities",
         AgentHarnessJSON::object({
             {"fs", AgentHarnessJSON::object({{"readTextFile", false}, {"writeTextFile", false}})},
             {"terminal", false},
         })},
        {"clientInfo", AgentHarnessJSON::object({{"name", "Tarvik"}, {"version", clientVersion}})},
    });
}

bool speaksProtocolOne(const AgentHarnessJSON& result)
{
    const std::optional<AgentHarnessJSON> version = result["protocolVersion"];
    return version && version->kind() == AgentHarnessJSON::Kind::number && version->intValue() == 1;
}

// Any value but null announces it, even false.
bool canCloseSessions(const AgentHarnessJSON& result)
{
    const auto agent = result["agentCapabilities"];
    const auto sessions = agent ? (*agent)["sessionCapabilities"] : std::nullopt;
    const auto close = sessions ? (*sessions)["close"] : std::nullopt;
    return close && !close->isNull();
}

template <typename Error>
const Error* failureAs(const std::exception_ptr& failure, std::optional<Error>& storage)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        storage = error;
        return &*storage;
    } catch (...) {
        return nullptr;
    }
}

}

size_t qHash(const AgentHarnessACPPool::Endpoint& endpoint, size_t seed)
{
    return qHashMulti(seed, int(endpoint.provider), endpoint.executable, endpoint.identity, endpoint.launch);
}

AgentHarnessACPPool::AgentHarnessACPPool(std::chrono::milliseconds idleLifetime, QString clientVersion,
                                         AgentHarnessProcessRunner& runner)
    : idleLifetime_(idleLifetime)
    , clientVersion_(std::move(clientVersion))
    , runner_(runner)
{
}

AgentHarnessACPPool::~AgentHarnessACPPool() = default;

AgentHarnessACPPool& AgentHarnessACPPool::shared()
{
    static AgentHarnessACPPool pool(defaultIdleLifetime, appVersion(), AgentHarnessProcessRunner::shared());
    return pool;
}

QString AgentHarnessACPPool::appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1") : version;
}

bool AgentHarnessACPPool::isIncompatible(const Endpoint& endpoint) const
{
    return incompatibleEndpoints_.contains(endpoint);
}

QCoro::Task<AgentHarnessACPPool::Server> AgentHarnessACPPool::server(Endpoint endpoint, Environment environment,
                                                                     std::stop_token stopToken)
{
    std::optional<Server> reused;
    if (entries_.contains(endpoint)) {
        reused = co_await reusableServer(endpoint, stopToken);
    }
    if (reused) {
        co_return *reused;
    }
    retireReplacedServers(endpoint);

    const QUuid id = QUuid::createUuid();
    const SharedTask<Server> start(
        startServer(endpoint, environment, clientVersion_, runner_, closeCallback(endpoint, id)));
    // Stored before anything is awaited, so that a concurrent caller waits for this start.
    entries_.insert(endpoint, Entry {id, start, std::nullopt, 0, nullptr});

    std::exception_ptr failure;
    try {
        co_return co_await start.value(stopToken);
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (hasEntry(endpoint, id)) {
        entries_.remove(endpoint);
    }
    std::rethrow_exception(rememberingIncompatibility(endpoint, failure));
}

QCoro::Task<std::optional<AgentHarnessACPPool::Server>> AgentHarnessACPPool::reusableServer(Endpoint endpoint,
                                                                                            std::stop_token stopToken)
{
    const Entry existing = *entries_.constFind(endpoint);
    // A failed start leaves nothing to reuse; its error was its own callers'.
    auto settling = existing.server.valueIfSucceeded(stopToken);
    const std::optional<Server> running = co_await std::move(settling);
    if (running && running->connection->isOpen()) {
        co_return running;
    }
    if (hasEntry(endpoint, existing.id)) {
        retire(endpoint);
    }
    if (!entries_.contains(endpoint)) {
        co_return std::nullopt;
    }
    // Another caller started a new server meanwhile: that one is taken as it is.
    co_return co_await entries_.constFind(endpoint)->server.value(stopToken);
}

void AgentHarnessACPPool::retireReplacedServers(const Endpoint& endpoint)
{
    // A tool keeps one server per set of allowed tool kinds; any other change replaces it.
    for (const Endpoint& other : entries_.keys()) {
        if (other.provider != endpoint.provider || other == endpoint) {
            continue;
        }
        const bool sideBySide = other.launch.allowedToolKinds != endpoint.launch.allowedToolKinds
            && other.executable == endpoint.executable && other.identity == endpoint.identity;
        if (!sideBySide) {
            retire(other);
        }
    }
}

std::function<void()> AgentHarnessACPPool::closeCallback(const Endpoint& endpoint, const QUuid& entryID)
{
    // Runs in the middle of the connection's closing: it only posts.
    return [this, context = &context_, endpoint, entryID] {
        MainThread::post([this, endpoint, entryID] { serverClosed(endpoint, entryID); }, context);
    };
}

QCoro::Task<AgentHarnessACPPool::Server> AgentHarnessACPPool::startServer(Endpoint endpoint, Environment environment,
                                                                          QString clientVersion,
                                                                          AgentHarnessProcessRunner& runner,
                                                                          std::function<void()> onClose)
{
    const QString workspace = AgentHarnessWorkspace::makeWorkspace();
    std::shared_ptr<AgentHarnessACPConnection> connection;
    try {
        connection =
            AgentHarnessACPConnection::launch(endpoint.executable, endpoint.launch.arguments, environment, workspace,
                                              endpoint.launch.allowedToolKinds, runner, std::move(onClose));
    } catch (...) {
        AgentHarnessWorkspace::removeWorkspace(workspace);
        throw LLMPostProcessingError(LLMPostProcessingError::Case::harnessNotFound);
    }

    AgentHarnessJSON result;
    std::exception_ptr failure;
    try {
        result = co_await connection->request(QStringLiteral("initialize"), initializeParameters(clientVersion),
                                              initializeTimeout);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || !speaksProtocolOne(result)) {
        connection->terminate();
        AgentHarnessWorkspace::removeWorkspace(workspace);
        if (failure) {
            std::rethrow_exception(failure);
        }
        throw AgentHarnessACPError::incompatible();
    }
    co_return Server {connection, canCloseSessions(result), workspace};
}

void AgentHarnessACPPool::serverClosed(const Endpoint& endpoint, const QUuid& entryID)
{
    if (hasEntry(endpoint, entryID)) {
        retire(endpoint);
    }
}

std::exception_ptr AgentHarnessACPPool::rememberingIncompatibility(const Endpoint& endpoint, std::exception_ptr failure)
{
    std::optional<AgentHarnessACPError> protocolError;
    const AgentHarnessACPError* error = failureAs(failure, protocolError);
    if (!error) {
        return failure;
    }
    // A tool that quit for a reason of its own (signing in, a model, a limit) may serve later.
    const bool cannotServe = error->errorCase() == AgentHarnessACPError::Case::incompatible
        || (error->errorCase() == AgentHarnessACPError::Case::closed
            && AgentHarnessProfile::failure(error->diagnostics()).errorCase()
                == LLMPostProcessingError::Case::harnessFailed);
    if (!cannotServe) {
        return failure;
    }
    incompatibleEndpoints_.insert(endpoint);
    return std::make_exception_ptr(AgentHarnessACPError::incompatible());
}

void AgentHarnessACPPool::retire(const Endpoint& endpoint)
{
    const auto found = entries_.find(endpoint);
    if (found == entries_.end()) {
        return;
    }
    const Entry entry = *found;
    entries_.erase(found);
    if (entry.idleTimer) {
        entry.idleTimer->stop();
    }
    shutDown(entry.server, entry.spare);
}

QCoro::Task<> AgentHarnessACPPool::shutDown(SharedTask<Server> server, std::optional<Spare> spare)
{
    // The server is about to stop, so the session opened ahead is not closed through it; only
    // its folder goes.
    if (spare) {
        auto opening = spare->session.valueIfSucceeded();
        if (const std::optional<Session> session = co_await std::move(opening)) {
            AgentHarnessWorkspace::removeWorkspace(session->workspace);
        }
    }
    auto starting = server.valueIfSucceeded();
    const std::optional<Server> stopped = co_await std::move(starting);
    if (stopped) {
        stopped->connection->terminate();
        AgentHarnessWorkspace::removeWorkspace(stopped->workspace);
    }
}

void AgentHarnessACPPool::beginRequest(const Endpoint& endpoint)
{
    const auto found = entries_.find(endpoint);
    if (found == entries_.end()) {
        return;
    }
    ++found->activeRequests;
    if (found->idleTimer) {
        found->idleTimer->stop();
        found->idleTimer.reset();
    }
}

void AgentHarnessACPPool::endRequest(const Endpoint& endpoint)
{
    const auto found = entries_.find(endpoint);
    if (found == entries_.end()) {
        return;
    }
    found->activeRequests = std::max(0, found->activeRequests - 1);
    scheduleIdleShutdown(endpoint);
}

void AgentHarnessACPPool::scheduleIdleShutdown(const Endpoint& endpoint)
{
    const auto found = entries_.find(endpoint);
    if (found == entries_.end() || found->activeRequests > 0) {
        return;
    }
    if (found->idleTimer) {
        found->idleTimer->stop();
    }
    auto timer = std::make_shared<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, &context_,
                     [this, endpoint, id = found->id] { expire(endpoint, id); });
    timer->start(idleLifetime_);
    found->idleTimer = std::move(timer);
}

void AgentHarnessACPPool::expire(const Endpoint& endpoint, const QUuid& entryID)
{
    if (hasEntry(endpoint, entryID) && entries_.constFind(endpoint)->activeRequests == 0) {
        retire(endpoint);
    }
}

bool AgentHarnessACPPool::hasEntry(const Endpoint& endpoint, const QUuid& entryID) const
{
    const auto found = entries_.constFind(endpoint);
    return found != entries_.cend() && found->id == entryID;
}
