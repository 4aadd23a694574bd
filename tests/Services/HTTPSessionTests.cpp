#include "Services/HTTPSession.h"
#include "Services/HTTPTransportError.h"
#include "Support/AwaitTask.h"
#include "Support/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Reply = LoopbackHTTPServer::Reply;

HTTPSession::Request get(const LoopbackHTTPServer& server, const QString& path, std::chrono::milliseconds timeout = 5s)
{
    return {QUrl(server.baseURL() + path), "GET", {}, std::nullopt, timeout};
}

HTTPTransportError transportErrorOf(QCoro::Task<HTTPSession::Reply> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const HTTPTransportError& error) {
        return error;
    }
    throw std::logic_error("the transfer succeeded");
}

}

TEST(HTTPSession, SameOriginComparesSchemeHostAndPortAsWritten)
{
    struct Case {
        const char* url;
        const char* reference;
        bool same;
    };
    const Case cases[] = {
        {"https://api.example.com/v1/chat", "https://api.example.com/v1", true},
        {"HTTPS://API.Example.com/x", "https://api.example.com/y", true},
        {"https://api.example.com:443/v1", "https://api.example.com/v1", false},
        {"https://api.example.com/v1", "https://api.example.com:443/v1", false},
        {"https://api.example.com:8443/", "https://api.example.com:8443/", true},
        {"https://api.example.com:8443/", "https://api.example.com:9443/", false},
        {"http://api.example.com/", "https://api.example.com/", false},
        {"https://evil.example.com/", "https://api.example.com/", false},
        {"/relative/only", "/other", true},
        {"/relative/only", "https://api.example.com/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HTTPSession::hasSameOrigin(QUrl(c.url), QUrl(c.reference)), c.same)
            << c.url << " against " << c.reference;
    }
    EXPECT_FALSE(HTTPSession::hasSameOrigin(std::nullopt, QUrl("https://api.example.com/")));
}

TEST(HTTPSession, TimeoutIsGivenOrTheConfiguredSecondsHeldBetween5And120)
{
    EXPECT_EQ(HTTPSession::timeoutInterval(std::nullopt, 0), 5s);
    EXPECT_EQ(HTTPSession::timeoutInterval(std::nullopt, -3), 5s);
    EXPECT_EQ(HTTPSession::timeoutInterval(std::nullopt, 30), 30s);
    EXPECT_EQ(HTTPSession::timeoutInterval(std::nullopt, 300), 120s);
    EXPECT_EQ(HTTPSession::timeoutInterval(3600s, 30), 3600s);
    EXPECT_EQ(HTTPSession::timeoutInterval(250ms, 30), 250ms);
}

TEST(HTTPSession, EveryReplyWithAStatusIsAnAnswerNotAnError)
{
    LoopbackHTTPServer server;
    server.route("GET", "/missing", Reply::json(404, {{"error", "model not found"}}));
    server.route("GET", "/broken", Reply::raw(500, "oops", "text/plain"));
    HTTPSession session;

    const auto missing = awaitTask(session.send(get(server, "/missing")));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.body, R"({"error":"model not found"})");
    EXPECT_EQ(missing.url, QUrl(server.baseURL() + "/missing"));
    EXPECT_EQ(awaitTask(session.send(get(server, "/broken"))).statusCode, 500);
}

TEST(HTTPSession, RedirectIsTheAnswerAndIsNotFollowed)
{
    LoopbackHTTPServer server;
    server.route("GET", "/there", Reply::json(200, Json::json::object()));
    HTTPSession session;
    for (const int status : {301, 302, 307, 308}) {
        server.route("GET", "/here", Reply::redirect(status, (server.baseURL() + "/there").toUtf8()));
        const auto reply = awaitTask(session.send(get(server, "/here")));
        EXPECT_EQ(reply.statusCode, status);
    }
    ASSERT_EQ(server.requests().size(), 4u);
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.target, "/here");
    }
}

TEST(HTTPSession, FailuresWithoutAStatusAreTransportErrors)
{
    LoopbackHTTPServer server;
    server.route("GET", "/hang-up", Reply::dropConnection());
    HTTPSession session;
    const auto hungUp = transportErrorOf(session.send(get(server, "/hang-up")));
    EXPECT_EQ(hungUp.code(), QNetworkReply::RemoteHostClosedError);
    EXPECT_FALSE(hungUp.timedOut());

    const QString base = server.baseURL();
    server.close();
    const auto refused = transportErrorOf(
        session.send({QUrl(base + "/api/tags"), "GET", {}, std::nullopt, std::chrono::milliseconds(5s)}));
    EXPECT_EQ(refused.code(), QNetworkReply::ConnectionRefusedError);
    EXPECT_FALSE(refused.timedOut());
}

TEST(HTTPSession, TimeOutAndCancellationAreToldApart)
{
    LoopbackHTTPServer server;
    server.route("GET", "/slow", Reply::never());
    HTTPSession session;

    const auto expired = transportErrorOf(session.send(get(server, "/slow", 200ms)));
    EXPECT_EQ(expired.code(), QNetworkReply::OperationCanceledError);
    EXPECT_TRUE(expired.timedOut());

    std::stop_source stop;
    QObject::connect(&server, &LoopbackHTTPServer::requestReceived, &server, [&] { stop.request_stop(); });
    const auto cancelled = transportErrorOf(session.send(get(server, "/slow"), stop.get_token()));
    EXPECT_EQ(cancelled.code(), QNetworkReply::OperationCanceledError);
    EXPECT_FALSE(cancelled.timedOut());
}

TEST(HTTPSession, CancelledBeforeItStartsSendsNothing)
{
    LoopbackHTTPServer server;
    HTTPSession session;
    std::stop_source stop;
    stop.request_stop();
    const auto cancelled = transportErrorOf(session.send(get(server, "/api/tags"), stop.get_token()));
    EXPECT_EQ(cancelled.code(), QNetworkReply::OperationCanceledError);
    EXPECT_FALSE(cancelled.timedOut());
    EXPECT_EQ(server.connectionCount(), 0);
}
