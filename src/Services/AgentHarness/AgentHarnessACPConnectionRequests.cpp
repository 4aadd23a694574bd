#include "Services/AgentHarness/AgentHarnessACP.h"
#include "Services/AgentHarness/AgentHarnessACPConnection.h"
#include "Services/AgentHarness/AgentHarnessACPConnectionWaiter.h"
#include "Utilities/CancellationError.h"

#include <QTimer>
#include <climits>
#include <cmath>

namespace {

const AgentHarnessJSON protocolVersion = "2.0";

int timerInterval(double seconds)
{
    const double milliseconds = seconds * 1000.0;
    if (!(milliseconds > 0.0)) {
        return 0;
    }
    return milliseconds >= double(INT_MAX) ? INT_MAX : int(std::ceil(milliseconds));
}

// A value as text for an error message; nothing for null or what cannot be written.
std::optional<QString> describe(const AgentHarnessJSON& value)
{
    if (auto text = value.stringValue()) {
        return text;
    }
    if (value.isNull()) {
        return std::nullopt;
    }
    const auto bytes = value.serialized();
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

AgentHarnessACPError remoteError(const std::optional<AgentHarnessJSON>& error)
{
    const auto code = error ? (*error)["code"] : std::nullopt;
    const auto message = error ? (*error)["message"] : std::nullopt;
    const auto data = error ? (*error)["data"] : std::nullopt;
    QStringList parts;
    if (auto text = message ? message->stringValue() : std::nullopt) {
        parts.append(*text);
    }
    if (auto text = data ? describe(*data) : std::nullopt) {
        parts.append(*text);
    }
    return AgentHarnessACPError::remote(code ? code->intValue().value_or(0) : 0, parts.join(QLatin1Char(' ')));
}

}

QCoro::Task<AgentHarnessJSON> AgentHarnessACPConnection::request(QString method, AgentHarnessJSON params,
                                                                 Seconds timeout, std::stop_token stopToken)
{
    const auto self = shared_from_this();
    const std::int64_t id = nextRequestID_++;
    unregisteredRequests_.insert(id);
    const auto waiter = std::make_shared<Waiter>();
    // An already-stopped token posts its abandon here, before the registration.
    const std::stop_callback onStop(stopToken, [self, id] {
        MainThread::post([self, id] { self->abandon(id, std::make_exception_ptr(CancellationError())); });
    });
    post([id, method, params, timeout, waiter](AgentHarnessACPConnection& c) {
        c.registerRequest(id, method, params, timeout, waiter);
    });
    co_return co_await Waiter::Awaiter(waiter);
}

void AgentHarnessACPConnection::registerRequest(std::int64_t id, const QString& method, const AgentHarnessJSON& params,
                                                Seconds timeout, const std::shared_ptr<Waiter>& waiter)
{
    unregisteredRequests_.erase(id);
    if (closure_) {
        waiter->resume(std::make_exception_ptr(*closure_));
        return;
    }
    if (abandonedRequests_.erase(id) > 0) {
        waiter->resume(std::make_exception_ptr(CancellationError()));
        return;
    }
    pending_[id] = waiter;
    send(AgentHarnessJSON::object({{"jsonrpc", protocolVersion}, {"id", id}, {"method", method}, {"params", params}}));
    QTimer::singleShot(timerInterval(timeout), &context_, [weak = weak_from_this(), id] {
        if (const auto self = weak.lock()) {
            self->abandon(id, std::make_exception_ptr(AgentHarnessACPError::timedOut()));
        }
    });
}

void AgentHarnessACPConnection::abandon(std::int64_t id, std::exception_ptr error)
{
    if (const auto waiting = pending_.find(id); waiting != pending_.end()) {
        const auto waiter = waiting->second;
        pending_.erase(waiting);
        waiter->resume(std::move(error));
    } else if (unregisteredRequests_.contains(id)) {
        abandonedRequests_.insert(id);
    }
}

void AgentHarnessACPConnection::notify(const QString& method, const AgentHarnessJSON& params)
{
    post([method, params](AgentHarnessACPConnection& c) {
        if (!c.closure_) {
            c.send(AgentHarnessJSON::object({{"jsonrpc", protocolVersion}, {"method", method}, {"params", params}}));
        }
    });
}

void AgentHarnessACPConnection::observe(const QString& session, UpdateHandler handler)
{
    post([session, handler = std::move(handler)](AgentHarnessACPConnection& c) {
        if (!c.closure_) {
            c.updateHandlers_[session] = handler;
        }
    });
}

void AgentHarnessACPConnection::stopObserving(const QString& session)
{
    post([session](AgentHarnessACPConnection& c) { c.updateHandlers_.erase(session); });
}

void AgentHarnessACPConnection::handle(const AgentHarnessJSON& message)
{
    const auto methodValue = message["method"];
    const auto method = methodValue ? methodValue->stringValue() : std::nullopt;
    if (!method) {
        handleResponse(message);
        return;
    }
    if (const auto id = message["id"]; id && !id->isNull()) {
        answer(*id, *method, message["params"]);
        return;
    }
    if (*method != QLatin1String("session/update")) {
        return;
    }
    const auto params = message["params"];
    const auto sessionValue = params ? (*params)["sessionId"] : std::nullopt;
    const auto session = sessionValue ? sessionValue->stringValue() : std::nullopt;
    const auto update = params ? (*params)["update"] : std::nullopt;
    if (!session || !update) {
        return;
    }
    if (const auto handler = updateHandlers_.find(*session); handler != updateHandlers_.end()) {
        // A copy: the handler may replace or remove itself.
        const UpdateHandler call = handler->second;
        call(*update);
    }
}

void AgentHarnessACPConnection::handleResponse(const AgentHarnessJSON& message)
{
    const auto idValue = message["id"];
    const auto id = idValue ? idValue->intValue() : std::nullopt;
    if (!id) {
        return;
    }
    const auto waiting = pending_.find(*id);
    if (waiting == pending_.end()) {
        return;
    }
    const auto waiter = waiting->second;
    pending_.erase(waiting);
    if (const auto error = message["error"]; error && !error->isNull()) {
        waiter->resume(std::make_exception_ptr(remoteError(error)));
    } else {
        waiter->resume(message["result"].value_or(AgentHarnessJSON()));
    }
}

void AgentHarnessACPConnection::answer(const AgentHarnessJSON& id, const QString& method,
                                       const std::optional<AgentHarnessJSON>& params)
{
    if (method == QLatin1String("session/request_permission")) {
        send(AgentHarnessJSON::object({{"jsonrpc", protocolVersion},
                                       {"id", id},
                                       {"result", AgentHarnessACP::permissionOutcome(params, allowedToolKinds_)}}));
    } else {
        send(AgentHarnessJSON::object(
            {{"jsonrpc", protocolVersion},
             {"id", id},
             {"error", AgentHarnessJSON::object({{"code", -32601}, {"message", "Method not found"}})}}));
    }
}
