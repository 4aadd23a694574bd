#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

class QNetworkAccessManager;

// The one HTTP session of the rewriting service, for local model servers and cloud providers
// alike. It never goes through a proxy, whatever the system's settings; it never follows a
// redirect, so a 3xx reply is the answer itself; and it keeps nothing on disk (no cache; the
// cookie jar lives in memory).
//
//     HTTPSession session;
//     const HTTPSession::Reply reply = co_await session.send(request, stopSource.get_token());
//     if (!reply.statusCode) { ... not an HTTP reply ... }
//
// Made, used and awaited on the main thread; a cancellation may be requested from any thread.
// Several transfers may be in flight at once.
class HTTPSession {
public:
    struct Request {
        QUrl url;
        QByteArray method;
        QList<std::pair<QByteArray, QByteArray>> headers;
        std::optional<QByteArray> body; // nothing sends no body at all
        std::chrono::milliseconds timeout; // bounds the whole transfer
    };

    struct Reply {
        std::optional<int> statusCode; // nothing when the reply is not an HTTP reply
        QUrl url;
        QByteArray body;
    };

    // What carries a request and brings back its reply: a session's send, or a stand-in.
    using Transport = std::function<QCoro::Task<Reply>(Request, std::stop_token)>;

    HTTPSession();
    ~HTTPSession();
    HTTPSession(const HTTPSession&) = delete;
    HTTPSession& operator=(const HTTPSession&) = delete;

    // Answers every reply that carries an HTTP status, whatever the status, even though Qt also
    // reports 401, 404, 500 … as errors. Throws HTTPTransportError when the transfer ends
    // without a status, when its time-out passes, and when it is cancelled (nothing is sent if
    // it is cancelled before it starts).
    QCoro::Task<Reply> send(Request request, std::stop_token cancellation = {});
    // This session's send; the session must outlive it.
    Transport transport();

    // The given time-out unchanged; otherwise the configured seconds held between 5 and 120.
    static std::chrono::milliseconds timeoutInterval(std::optional<std::chrono::milliseconds> given,
                                                     qint64 timeoutSeconds);

    // Whether a reply came from the same origin as the request: schemes and hosts compared
    // without regard to case, ports as written. No default port is assumed, so
    // "https://host" and "https://host:443" differ. A missing URL never matches.
    static bool hasSameOrigin(const std::optional<QUrl>& url, const QUrl& reference);

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};
