#include "Support/LoopbackHTTPServer.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QByteArray headerEnd("\r\n\r\n");

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    default: return "Status";
    }
}

QByteArray pathOf(const QByteArray& target)
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

}

std::optional<QByteArray> LoopbackHTTPServer::Request::header(const QByteArray& name) const
{
    for (const auto& [headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

Json::json LoopbackHTTPServer::Request::json() const
{
    return Json::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::Reply::json(int status, const Json::json& body)
{
    return raw(status, QByteArray::fromStdString(body.dump()));
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::Reply::raw(int status, QByteArray body, QByteArray contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.append({"Content-Type", std::move(contentType)});
    return reply;
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::Reply::redirect(int status, const QByteArray& location)
{
    Reply reply = raw(status, QByteArray());
    reply.headers.append({"Location", location});
    return reply;
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::Reply::never()
{
    Reply reply;
    reply.delay = std::nullopt;
    return reply;
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::Reply::dropConnection()
{
    Reply reply;
    reply.dropsConnection = true;
    return reply;
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::Reply::truncated(int status, QByteArray body, qint64 announcedLength,
                                                               bool closes)
{
    Reply reply = raw(status, std::move(body), "application/octet-stream");
    reply.announcedLength = announcedLength;
    reply.closesAfterBody = closes;
    return reply;
}

LoopbackHTTPServer::LoopbackHTTPServer(const QHostAddress& address, QObject* parent)
    : QObject(parent)
    , server_(new QTcpServer(this))
    , address_(address)
{
    listen();
}

LoopbackHTTPServer::LoopbackHTTPServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent)
    , address_(QHostAddress::LocalHost)
{
    auto* server = new QSslServer(this);
    server->setSslConfiguration(tls);
    server_ = server;
    listen();
}

void LoopbackHTTPServer::listen()
{
    connect(server_, &QTcpServer::newConnection, this, &LoopbackHTTPServer::accept);
    // A TLS connection becomes pending only once its handshake is done, after newConnection.
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHTTPServer::accept);
    server_->listen(address_, 0);
}

LoopbackHTTPServer::~LoopbackHTTPServer() = default;

bool LoopbackHTTPServer::isListening() const
{
    return server_->isListening();
}

quint16 LoopbackHTTPServer::port() const
{
    return server_->serverPort();
}

QString LoopbackHTTPServer::baseURL() const
{
    const QString host = address_.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address_.toString())
        : address_.toString();
    const bool tls = qobject_cast<QSslServer*>(server_) != nullptr;
    return QStringLiteral("%1://%2:%3").arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host).arg(port());
}

void LoopbackHTTPServer::route(const QByteArray& method, const QByteArray& path, Reply reply)
{
    routes_[{method, path}] = std::move(reply);
}

void LoopbackHTTPServer::setFallback(Handler handler)
{
    fallback_ = std::move(handler);
}

void LoopbackHTTPServer::close()
{
    server_->close();
}

const std::vector<LoopbackHTTPServer::Request>& LoopbackHTTPServer::requests() const
{
    return requests_;
}

int LoopbackHTTPServer::connectionCount() const
{
    return connectionCount_;
}

bool LoopbackHTTPServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout)
{
    if (requests_.size() >= count) {
        return true;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &LoopbackHTTPServer::requestReceived, &loop, [&] {
        if (requests_.size() >= count) {
            loop.quit();
        }
    });
    timer.start(timeout);
    loop.exec();
    return requests_.size() >= count;
}

void LoopbackHTTPServer::accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        ++connectionCount_;
        socket->setParent(this);
        buffers_[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.erase(socket);
            socket->deleteLater();
        });
        // Over TLS the request may have arrived with the handshake, before the connection above.
        if (socket->bytesAvailable() > 0) {
            readFrom(socket);
        }
    }
}

void LoopbackHTTPServer::readFrom(QTcpSocket* socket)
{
    const auto found = buffers_.find(socket);
    if (found == buffers_.end()) {
        return;
    }
    QByteArray& buffer = found->second;
    buffer += socket->readAll();
    bool malformed = false;
    while (auto request = takeRequest(buffer, malformed)) {
        requests_.push_back(*request);
        answer(socket, replyTo(*request));
        emit requestReceived();
    }
    if (malformed) {
        Reply refusal = Reply::raw(501, "{\"error\":\"malformed or chunked request\"}");
        answer(socket, refusal);
        socket->disconnectFromHost();
    }
}

std::optional<LoopbackHTTPServer::Request> LoopbackHTTPServer::takeRequest(QByteArray& buffer, bool& malformed) const
{
    const qsizetype end = buffer.indexOf(headerEnd);
    if (end < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3) {
        malformed = true;
        return std::nullopt;
    }
    Request request;
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0) {
            request.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
        }
    }
    if (request.header("Transfer-Encoding")) {
        malformed = true;
        return std::nullopt;
    }
    const qsizetype length = request.header("Content-Length").value_or("0").toLongLong();
    const qsizetype bodyStart = end + headerEnd.size();
    if (buffer.size() < bodyStart + length) {
        return std::nullopt;
    }
    request.body = buffer.mid(bodyStart, length);
    buffer.remove(0, bodyStart + length);
    return request;
}

LoopbackHTTPServer::Reply LoopbackHTTPServer::replyTo(const Request& request) const
{
    const auto route = routes_.find({request.method, pathOf(request.target)});
    if (route != routes_.end()) {
        return route->second;
    }
    if (fallback_) {
        return fallback_(request);
    }
    return Reply::json(404, {{"error", "not found"}});
}

void LoopbackHTTPServer::answer(QTcpSocket* socket, const Reply& reply)
{
    if (!reply.delay) {
        return;
    }
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        bytes += name + ": " + value + "\r\n";
    }
    bytes += "Content-Length: " + QByteArray::number(reply.announcedLength.value_or(reply.body.size())) + "\r\n\r\n"
        + reply.body;
    const bool drops = reply.dropsConnection;
    const bool closes = reply.closesAfterBody;
    // The socket is the context: a reply for a connection the client already closed is dropped.
    QTimer::singleShot(*reply.delay, socket, [socket, bytes, drops, closes] {
        if (drops) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes);
        if (closes) {
            // Sends what is written first.
            socket->disconnectFromHost();
        }
    });
}
