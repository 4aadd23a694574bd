#pragma once

#include "Utilities/Json.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on an ephemeral loopback port, for tests of code that talks to model
// servers and web services. Replies are scripted per method and path (or by a handler for
// everything else), and every request and connection is recorded.
//
//     LoopbackHTTPServer server;
//     server.route("GET", "/api/tags", LoopbackHTTPServer::Reply::json(200, {{"models", Json::json::array()}}));
//     ... point the client at server.baseURL() ...
//     EXPECT_EQ(server.requests().at(0).header("accept"), "application/json");
//
// Lives on the thread that runs the test's event loop; requests need a body with Content-Length
// (chunked request bodies are answered 501).
class LoopbackHTTPServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // path with any query, as sent
        QList<std::pair<QByteArray, QByteArray>> headers; // as sent, in order
        QByteArray body;

        // The first header of that name, compared without regard to case; nothing if absent.
        std::optional<QByteArray> header(const QByteArray& name) const;
        // The body parsed as JSON; a discarded value when it is not JSON.
        Json::json json() const;
    };

    struct Reply {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // How long to wait before answering; nothing holds the reply back for good.
        std::optional<std::chrono::milliseconds> delay = std::chrono::milliseconds(0);
        // Close the connection instead of answering.
        bool dropsConnection = false;
        // The Content-Length sent instead of the body's own; a larger one makes a transfer that
        // stops short, after which the connection is closed or, for a stall, held open.
        std::optional<qint64> announcedLength;
        bool closesAfterBody = false;

        static Reply json(int status, const Json::json& body);
        static Reply raw(int status, QByteArray body, QByteArray contentType = "application/json");
        static Reply redirect(int status, const QByteArray& location);
        static Reply never();
        static Reply dropConnection();
        // The first bytes of a body announced whole: cut off when `closes`, else stalled.
        static Reply truncated(int status, QByteArray body, qint64 announcedLength, bool closes);
    };

    using Handler = std::function<Reply(const Request&)>;

    // Listens on the IPv4 loopback address unless told otherwise; see isListening().
    explicit LoopbackHTTPServer(const QHostAddress& address = QHostAddress::LocalHost, QObject* parent = nullptr);
    // The same over TLS on the IPv4 loopback address, with the configuration's certificate and
    // key (see TestCertificateAuthority).
    explicit LoopbackHTTPServer(const QSslConfiguration& tls, QObject* parent = nullptr);
    ~LoopbackHTTPServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" or "http://[::1]:<port>" ("https://…" over TLS), without a
    // trailing slash.
    QString baseURL() const;

    // Answers every request with this method and path (query ignored) with the reply.
    void route(const QByteArray& method, const QByteArray& path, Reply reply);
    // Answers the requests no route takes; without one they get 404 with a JSON error.
    void setFallback(Handler handler);
    // Stops listening; requests already accepted are still answered.
    void close();

    const std::vector<Request>& requests() const;
    int connectionCount() const;
    // Runs the event loop until that many requests have arrived; false after the time-out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

signals:
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    std::optional<Request> takeRequest(QByteArray& buffer, bool& malformed) const;
    Reply replyTo(const Request& request) const;
    void answer(QTcpSocket* socket, const Reply& reply);

    void listen();

    QTcpServer* server_;
    QHostAddress address_;
    std::map<std::pair<QByteArray, QByteArray>, Reply> routes_;
    Handler fallback_;
    std::vector<Request> requests_;
    std::map<QTcpSocket*, QByteArray> buffers_;
    int connectionCount_ = 0;
};
