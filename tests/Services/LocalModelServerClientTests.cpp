#include "LLMErrorCase.h"
#include "Models/LocalLLMRefinementMode.h"
#include "Services/EmptyResponse.h"
#include "Services/HTTPTransportError.h"
#include "Services/LocalModelServerClient.h"
#include "Services/OllamaChatRequest.h"
#include "Services/OllamaChatResponse.h"
#include "Services/OllamaTagsResponse.h"
#include "Services/OpenAIChatRequest.h"
#include "Support/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Case = LLMPostProcessingError::Case;
using Reply = LoopbackHTTPServer::Reply;

LLMPostProcessingConfiguration configurationFor(const QString& endpoint)
{
    LLMPostProcessingConfiguration configuration;
    configuration.endpoint = endpoint;
    configuration.model = QStringLiteral("qwen3:8b");
    return configuration;
}

class LocalModelServerClientTest : public ::testing::Test {
protected:
    QCoro::Task<EmptyResponse> getEmpty(const QString& endpoint, const QString& path = QStringLiteral("/api/tags"))
    {
        return client.request<EmptyResponse>(path, "GET", configurationFor(endpoint), std::nullopt);
    }

    LoopbackHTTPServer server;
    HTTPSession session;
    LocalModelServerClient client {session};
};

}

TEST_F(LocalModelServerClientTest, OllamaChatRequestIsSentExactly)
{
    server.route("POST", "/api/chat",
                 Reply::json(200, {{"message", {{"role", "assistant"}, {"content", " Hello there. \n"}}}}));
    const auto request =
        OllamaChatRequest::make(QStringLiteral("qwen3:8b"), QStringLiteral("Tidy this."), QStringLiteral("hello there"),
                                generationSettings(LocalLLMRefinementMode::fast));

    const auto reply = awaitTask(client.request<OllamaChatResponse>(QStringLiteral("/api/chat"), "POST", request,
                                                                    configurationFor(server.baseURL()), 45s));

    EXPECT_EQ(reply.message.content, QStringLiteral(" Hello there. \n"));
    EXPECT_EQ(reply.doneReason, std::nullopt);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& received = server.requests().front();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/api/chat");
    EXPECT_EQ(received.header("Accept"), "application/json");
    EXPECT_EQ(received.header("Content-Type"), "application/json");
    EXPECT_EQ(received.header("Authorization"), std::nullopt);
    EXPECT_EQ(received.json(), Json::json::parse(R"({
        "model": "qwen3:8b",
        "messages": [{"role": "system", "content": "Tidy this."}, {"role": "user", "content": "hello there"}],
        "stream": false,
        "think": false,
        "options": {"temperature": 0.1, "num_ctx": 4096, "num_predict": 1024},
        "keep_alive": "15m"
    })"));
}

TEST_F(LocalModelServerClientTest, OpenAICompatibleChatRequestIsSentExactly)
{
    server.route("POST", "/v1/chat/completions", Reply::json(200, Json::json::object()));
    const auto request =
        OpenAIChatRequest::make(QStringLiteral("local-model"), QStringLiteral("Tidy this."),
                                QStringLiteral("hello there"), generationSettings(LocalLLMRefinementMode::standard));

    awaitTask(client.request<EmptyResponse>(QStringLiteral("/v1/chat/completions"), "POST", request,
                                            configurationFor(server.baseURL()), 45s));

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& received = server.requests().front();
    EXPECT_EQ(received.header("Content-Type"), "application/json");
    EXPECT_EQ(received.json(), Json::json::parse(R"({
        "model": "local-model",
        "messages": [{"role": "system", "content": "Tidy this."}, {"role": "user", "content": "hello there"}],
        "temperature": 0.1,
        "max_tokens": 2048
    })"));
}

TEST_F(LocalModelServerClientTest, GetCarriesNoBodyAndNoContentType)
{
    server.route("GET", "/api/tags", Reply::json(200, {{"models", {{{"name", "qwen3:8b"}, {"size", 5}}}}}));

    const auto reply = awaitTask(client.request<OllamaTagsResponse>(QStringLiteral("/api/tags"), "GET",
                                                                    configurationFor(server.baseURL()), std::nullopt));

    EXPECT_EQ(reply.models, (std::vector<OllamaTagsResponse::Model> {{QStringLiteral("qwen3:8b")}}));
    const auto& received = server.requests().front();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.header("Accept"), "application/json");
    EXPECT_EQ(received.header("Content-Type"), std::nullopt);
    EXPECT_TRUE(received.body.isEmpty());
}

TEST_F(LocalModelServerClientTest, LoopbackEndpointsAreContacted)
{
    const QString port = QString::number(server.port());
    server.setFallback([](const LoopbackHTTPServer::Request&) { return Reply::json(200, Json::json::object()); });
    for (const QString& endpoint : {"http://127.0.0.1:" + port, "HTTP://127.0.0.1:" + port + "/"}) {
        EXPECT_EQ(llmErrorCaseOf(getEmpty(endpoint)), std::nullopt) << endpoint.toStdString();
    }
    EXPECT_EQ(server.requests().size(), 2u);

    LoopbackHTTPServer ipv6Server(QHostAddress::LocalHostIPv6);
    if (!ipv6Server.isListening()) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    ipv6Server.setFallback([](const LoopbackHTTPServer::Request&) { return Reply::json(200, Json::json::object()); });
    EXPECT_EQ(llmErrorCaseOf(getEmpty(ipv6Server.baseURL())), std::nullopt);
    EXPECT_EQ(ipv6Server.requests().size(), 1u);
}

TEST_F(LocalModelServerClientTest, OtherEndpointsAreRefusedBeforeAnyConnection)
{
    const QString port = QString::number(server.port());
    const QString refused[] = {
        "http://localhost:" + port,
        "http://LOCALHOST:" + port,
        "http://192.168.1.20:11434",
        "ftp://127.0.0.1:" + port,
        "http://user@127.0.0.1:" + port,
        "http://user:secret@127.0.0.1:" + port,
        " http://127.0.0.1:" + port, // the URL builder would trim it, the gate does not
        "127.0.0.1:" + port,
        "",
    };
    for (const QString& endpoint : refused) {
        EXPECT_EQ(llmErrorCaseOf(getEmpty(endpoint)), Case::unsafeEndpoint) << endpoint.toStdString();
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(LocalModelServerClientTest, PathFollowsTheEndpointDirectly)
{
    server.setFallback([](const LoopbackHTTPServer::Request&) { return Reply::json(200, Json::json::object()); });
    awaitTask(getEmpty(server.baseURL() + "//", QStringLiteral("/api/chat")));
    // An endpoint names the server's root: a "/v1" of its own is kept, so the path doubles it.
    awaitTask(getEmpty(server.baseURL() + "/v1", QStringLiteral("/v1/chat/completions")));

    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests().at(0).target, "/api/chat");
    EXPECT_EQ(server.requests().at(1).target, "/v1/v1/chat/completions");
}

TEST_F(LocalModelServerClientTest, EveryStatusOutside2xxIsUnavailable)
{
    server.route("GET", "/api/elsewhere", Reply::json(200, Json::json::object()));
    const QByteArray elsewhere = (server.baseURL() + "/api/elsewhere").toUtf8();
    const std::pair<int, Reply> replies[] = {
        {301, Reply::redirect(301, elsewhere)},
        {302, Reply::redirect(302, elsewhere)},
        {307, Reply::redirect(307, elsewhere)},
        {401, Reply::json(401, {{"error", "unauthorized"}})},
        {404, Reply::json(404, {{"error", "model not found"}})},
        {429, Reply::json(429, Json::json::object())},
        {500, Reply::raw(500, "internal error", "text/plain")},
        {199, Reply::json(199, Json::json::object())},
    };
    for (const auto& [status, reply] : replies) {
        server.route("GET", "/api/tags", reply);
        EXPECT_EQ(llmErrorCaseOf(getEmpty(server.baseURL())), Case::unavailable) << status;
    }
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.target, "/api/tags");
    }
}

TEST_F(LocalModelServerClientTest, BodiesThatAreNotOneJSONTextAreInvalid)
{
    struct BodyCase {
        QByteArray body;
        std::optional<Case> expected;
    };
    const BodyCase cases[] = {
        {"", Case::invalidResponse},
        {"{}", std::nullopt},
        {"null", std::nullopt},
        {" [1, 2] ", std::nullopt},
        {"not json", Case::invalidResponse},
        {"{} {}", Case::invalidResponse},
        {"{\"truncated\": ", Case::invalidResponse},
    };
    for (const auto& c : cases) {
        server.route("GET", "/api/tags", Reply::raw(200, c.body));
        EXPECT_EQ(llmErrorCaseOf(getEmpty(server.baseURL())), c.expected) << c.body.toStdString();
    }
}

TEST_F(LocalModelServerClientTest, ChatReplyNeedsMessageContent)
{
    struct ReplyCase {
        const char* body;
        std::optional<QString> doneReason;
        std::optional<Case> expected;
    };
    const ReplyCase cases[] = {
        {R"({"message": {"content": "Done."}, "done_reason": "length"})", QStringLiteral("length"), std::nullopt},
        {R"({"message": {"content": "Done."}, "done_reason": null, "extra": [1]})", std::nullopt, std::nullopt},
        {R"({"done_reason": "stop"})", std::nullopt, Case::invalidResponse},
        {R"({"message": {"role": "assistant"}})", std::nullopt, Case::invalidResponse},
        {R"({"message": {"content": null}})", std::nullopt, Case::invalidResponse},
        {R"({"message": "Done."})", std::nullopt, Case::invalidResponse},
        {R"({"message": {"content": "Done."}, "done_reason": 3})", std::nullopt, Case::invalidResponse},
        {R"([{"message": {"content": "Done."}}])", std::nullopt, Case::invalidResponse},
    };
    const auto request = OllamaChatRequest::make(QStringLiteral("m"), QStringLiteral("i"), QStringLiteral("t"),
                                                 generationSettings(LocalLLMRefinementMode::fast));
    for (const auto& c : cases) {
        server.route("POST", "/api/chat", Reply::raw(200, c.body));
        std::optional<OllamaChatResponse> reply;
        auto send = [&]() -> QCoro::Task<> {
            reply = co_await client.request<OllamaChatResponse>(QStringLiteral("/api/chat"), "POST", request,
                                                                configurationFor(server.baseURL()), 10s);
        };
        EXPECT_EQ(llmErrorCaseOf(send()), c.expected) << c.body;
        if (!c.expected) {
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->message.content, QStringLiteral("Done."));
            EXPECT_EQ(reply->doneReason, c.doneReason) << c.body;
        }
    }
}

TEST_F(LocalModelServerClientTest, TransportFailuresPassUnchanged)
{
    server.route("GET", "/api/tags", Reply::never());
    try {
        awaitTask(client.request<EmptyResponse>(QStringLiteral("/api/tags"), "GET", configurationFor(server.baseURL()),
                                                150ms));
        ADD_FAILURE() << "no time-out";
    } catch (const HTTPTransportError& error) {
        EXPECT_TRUE(error.timedOut());
    }
}
