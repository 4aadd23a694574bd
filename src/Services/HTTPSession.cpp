#include "Services/HTTPSession.h"

#include "Services/HTTPTransportError.h"
#include "Utilities/DeleteLater.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr qint64 shortestTimeoutSeconds = 5;
constexpr qint64 longestTimeoutSeconds = 120;

QNetworkReply* started(QNetworkAccessManager& manager, const HTTPSession::Request& request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    if (request.body) {
        return manager.sendCustomRequest(networkRequest, request.method, *request.body);
    }
    return manager.sendCustomRequest(networkRequest, request.method);
}

HTTPTransportError cancelledBeforeSending()
{
    return HTTPTransportError(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"), false);
}

}

HTTPSession::HTTPSession()
    : manager_(std::make_unique<QNetworkAccessManager>())
{
    manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // A manager has no cache unless one is given, and its cookie jar lives in memory.
    manager_->setCache(nullptr);
}

HTTPSession::~HTTPSession() = default;

HTTPSession::Transport HTTPSession::transport()
{
    return [this](Request request, std::stop_token cancellation) {
        return send(std::move(request), std::move(cancellation));
    };
}

QCoro::Task<HTTPSession::Reply> HTTPSession::send(Request request, std::stop_token cancellation)
{
    if (cancellation.stop_requested()) {
        throw cancelledBeforeSending();
    }
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(started(*manager_, request));

    // Qt's own transfer time-out ends a transfer exactly like abort(), so the timer records
    // that it was the one that fired.
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, networkReply = reply.get()] {
        timedOut = true;
        networkReply->abort();
    });
    timer.start(request.timeout);

    // The reply outlives this callback (its destructor waits for a running call), and a queued
    // abort is dropped if the reply is gone by then; queuing also keeps the coroutine from
    // resuming inside request_stop().
    const std::stop_callback onCancel(cancellation, [networkReply = reply.get()] {
        QMetaObject::invokeMethod(networkReply, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    co_await reply.get();
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool aborted = reply->error() == QNetworkReply::OperationCanceledError;
    if (timedOut || aborted || (!status.isValid() && reply->error() != QNetworkReply::NoError)) {
        throw HTTPTransportError(reply->error(), reply->errorString(), timedOut);
    }
    co_return Reply {status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt, reply->url(),
                     reply->readAll()};
}

milliseconds HTTPSession::timeoutInterval(std::optional<milliseconds> given, qint64 timeoutSeconds)
{
    if (given) {
        return *given;
    }
    return seconds(std::clamp(timeoutSeconds, shortestTimeoutSeconds, longestTimeoutSeconds));
}

bool HTTPSession::hasSameOrigin(const std::optional<QUrl>& url, const QUrl& reference)
{
    if (!url) {
        return false;
    }
    // An absent scheme or host is empty text, so two absent ones compare equal and one absent
    // one differs; an absent port is -1 in the same way.
    return url->scheme().toLower() == reference.scheme().toLower()
        && url->host().toLower() == reference.host().toLower() && url->port() == reference.port();
}
