#include "LLMErrorCase.h"
#include "Services/AnthropicMessageRequest.h"
#include "Services/AnthropicMessageResponse.h"
#include "Services/CloudOpenAIChatRequest.h"
#include "Services/CloudProviderClient.h"
#include "Services/EmptyResponse.h"
#include "Services/GeminiInteractionRequest.h"
#include "Services/GeminiInteractionResponse.h"
#include "Services/HTTPTransportError.h"
#include "Services/OpenAIChatResponse.h"
#include "Support/LoopbackHTTPServer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Case = LLMPostProcessingError::Case;
using Reply = LoopbackHTTPServer::Reply;

const QString apiKey = QStringLiteral("sk-test-123");
const LocalLLMGenerationSettings rewriteSettings {}; // a temperature of 0.1, as for a dictation
const LocalLLMGenerationSettings connectionTestSettings {0, 16, false, QString(), 0.1, false};

// Carries the cloud requests to the loopback server in their place: the endpoint gate sees the
// provider's real HTTPS address, the server sees what would have gone on the wire, and the
// reply comes back under the address that was asked for (or another one, when a test says so).
class LoopbackRelay {
public:
    explicit LoopbackRelay(LoopbackHTTPServer& server)
        : server_(server)
    {
    }

    CloudProviderClient::Transport transport()
    {
        return [this](HTTPSession::Request request, std::stop_token cancellation) {
            return relay(std::move(request), std::move(cancellation));
        };
    }

    std::vector<HTTPSession::Request> sent; // as the client handed them over
    std::optional<QUrl> replyURL; // the URL the reply claims; the requested one when unset

private:
    QCoro::Task<HTTPSession::Reply> relay(HTTPSession::Request request, std::stop_token cancellation)
    {
        sent.push_back(request);
        const QUrl requested = request.url;
        request.url.setScheme(QStringLiteral("http"));
        request.url.setHost(QStringLiteral("127.0.0.1"));
        request.url.setPort(server_.port());
        HTTPSession::Reply reply = co_await session_.send(std::move(request), std::move(cancellation));
        reply.url = replyURL.value_or(requested);
        co_return reply;
    }

    LoopbackHTTPServer& server_;
    HTTPSession session_;
};

LLMPostProcessingConfiguration configurationFor(LLMProvider provider, const QString& endpoint = QString())
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = provider;
    configuration.endpoint = endpoint.isEmpty() ? defaultEndpoint(provider) : endpoint;
    configuration.model = QStringLiteral("a-model");
    return configuration;
}

const Json::json openAIReply = {{"choices", {{{"message", {{"content", " Tidy text. "}}}, {"finish_reason", "stop"}}}}};
const Json::json anthropicReply = {{"content", {{{"type", "text"}, {"text", "Tidy text."}}}},
                                   {"stop_reason", "end_turn"}};
const Json::json geminiReply = {
    {"status", "completed"},
    {"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", "Tidy text."}}}}}}}};

class CloudProviderClientTest : public ::testing::Test {
protected:
    // Sends the provider's chat request as a completion would, and answers the reply's output.
    QCoro::Task<CompletionOutput> chat(LLMProvider provider, const QString& endpoint = QString(),
                                       bool isConnectionTest = false, QString key = apiKey)
    {
        const auto configuration = configurationFor(provider, endpoint);
        const QString path = CloudProviderClient::chatPath(provider);
        const QString instructions = QStringLiteral("Tidy this.");
        const QString input = QStringLiteral("tidy text");
        const auto settings = isConnectionTest ? connectionTestSettings : rewriteSettings;
        switch (provider) {
        case LLMProvider::anthropic: {
            const auto body = AnthropicMessageRequest::make(configuration.model, instructions, input, input,
                                                            isConnectionTest ? std::optional(settings) : std::nullopt);
            const auto reply =
                co_await client.request<AnthropicMessageResponse>(path, "POST", body, configuration, key, 180s);
            co_return reply.output();
        }
        case LLMProvider::gemini: {
            const auto body =
                GeminiInteractionRequest::make(configuration.model, instructions, input, settings, isConnectionTest);
            const auto reply =
                co_await client.request<GeminiInteractionResponse>(path, "POST", body, configuration, key, 180s);
            co_return reply.output();
        }
        default: {
            const auto body = CloudOpenAIChatRequest::make(provider, configuration.model, instructions, input, settings,
                                                           isConnectionTest);
            const auto reply =
                co_await client.request<OpenAIChatResponse>(path, "POST", body, configuration, key, 180s);
            co_return reply.output();
        }
        }
    }

    void answerEveryRequest(const Reply& reply)
    {
        server.setFallback([reply](const LoopbackHTTPServer::Request&) { return reply; });
    }

    LoopbackHTTPServer server;
    LoopbackRelay relay {server};
    CloudProviderClient client {relay.transport()};
};

}

TEST_F(CloudProviderClientTest, EachProviderGetsItsPathHeadersAndBody)
{
    const Json::json messages =
        Json::json::parse(R"([{"role": "system", "content": "Tidy this."}, {"role": "user", "content": "tidy text"}])");
    struct ProviderCase {
        const char* name;
        LLMProvider provider;
        QString endpoint;
        bool isConnectionTest;
        Json::json reply;
        QByteArray target;
        std::vector<std::pair<QByteArray, QByteArray>> keyHeaders;
        Json::json body;
    };
    const ProviderCase cases[] = {
        {"openAI rewrite",
         LLMProvider::openAI,
         QString(),
         false,
         openAIReply,
         "/v1/chat/completions",
         {{"Authorization", "Bearer sk-test-123"}},
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.1}}},
        {"azureOpenAI connection test",
         LLMProvider::azureOpenAI,
         "https://tarvik-test.openai.azure.com",
         true,
         openAIReply,
         "/openai/v1/chat/completions",
         {{"api-key", "sk-test-123"}},
         {{"model", "a-model"}, {"messages", messages}}},
        {"groq connection test",
         LLMProvider::groq,
         QString(),
         true,
         openAIReply,
         "/openai/v1/chat/completions",
         {{"Authorization", "Bearer sk-test-123"}},
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.1}, {"max_completion_tokens", 16}}},
        {"openRouter rewrite",
         LLMProvider::openRouter,
         QString(),
         false,
         openAIReply,
         "/api/v1/chat/completions",
         {{"Authorization", "Bearer sk-test-123"}},
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.1}}},
        {"custom service with a trailing slash",
         LLMProvider::customOpenAICompatible,
         "https://llm.example.org/v1/",
         false,
         openAIReply,
         "/v1/chat/completions",
         {{"Authorization", "Bearer sk-test-123"}},
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.1}}},
        {"anthropic rewrite",
         LLMProvider::anthropic,
         QString(),
         false,
         anthropicReply,
         "/v1/messages",
         {{"x-api-key", "sk-test-123"}, {"anthropic-version", "2023-06-01"}},
         {{"model", "a-model"},
          {"max_tokens", 1024},
          {"system", "Tidy this."},
          {"messages", {{{"role", "user"}, {"content", "tidy text"}}}}}},
        {"anthropic connection test",
         LLMProvider::anthropic,
         QString(),
         true,
         anthropicReply,
         "/v1/messages",
         {{"x-api-key", "sk-test-123"}, {"anthropic-version", "2023-06-01"}},
         {{"model", "a-model"},
          {"max_tokens", 16},
          {"system", "Tidy this."},
          {"messages", {{{"role", "user"}, {"content", "tidy text"}}}}}},
        {"gemini rewrite",
         LLMProvider::gemini,
         QString(),
         false,
         geminiReply,
         "/v1/interactions",
         {{"x-goog-api-key", "sk-test-123"}},
         {{"model", "a-model"}, {"store", false}, {"input", "tidy text"}, {"system_instruction", "Tidy this."}}},
        {"gemini connection test",
         LLMProvider::gemini,
         QString(),
         true,
         geminiReply,
         "/v1/interactions",
         {{"x-goog-api-key", "sk-test-123"}},
         {{"model", "a-model"},
          {"store", false},
          {"input", "tidy text"},
          {"system_instruction", "Tidy this."},
          {"generation_config", {{"max_output_tokens", 16}}}}},
    };
    const QByteArray keyHeaderNames[] = {"Authorization", "api-key", "x-api-key", "anthropic-version",
                                         "x-goog-api-key"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerEveryRequest(Reply::json(200, c.reply));
        const std::size_t before = server.requests().size();

        const CompletionOutput output = awaitTask(chat(c.provider, c.endpoint, c.isConnectionTest));

        EXPECT_EQ(output, (CompletionOutput {QStringLiteral("Tidy text."), false}));
        ASSERT_EQ(server.requests().size(), before + 1);
        const auto& received = server.requests().back();
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.target, c.target);
        EXPECT_EQ(received.header("Accept"), "application/json");
        EXPECT_EQ(received.header("Content-Type"), "application/json");
        for (const QByteArray& name : keyHeaderNames) {
            const auto expected = std::find_if(c.keyHeaders.begin(), c.keyHeaders.end(),
                                               [&](const auto& header) { return header.first == name; });
            EXPECT_EQ(received.header(name),
                      expected == c.keyHeaders.end() ? std::nullopt : std::optional(expected->second))
                << name.toStdString();
        }
        EXPECT_EQ(received.json(), c.body);
        EXPECT_FALSE(relay.sent.back().url.hasQuery());
        EXPECT_EQ(relay.sent.back().timeout, 180s);
    }
}

TEST_F(CloudProviderClientTest, AModelListRequestHasNoBodyButCarriesTheHeaders)
{
    server.route("GET", "/v1/models", Reply::json(200, {{"data", Json::json::array()}}));

    awaitTask(client.request<EmptyResponse>(QStringLiteral("/v1/models"), "GET",
                                            configurationFor(LLMProvider::anthropic), apiKey, std::nullopt));

    ASSERT_EQ(server.requests().size(), 1u);
    const auto& received = server.requests().front();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, "/v1/models");
    EXPECT_EQ(received.header("Content-Type"), "application/json");
    EXPECT_EQ(received.header("x-api-key"), "sk-test-123");
    EXPECT_EQ(received.header("anthropic-version"), "2023-06-01");
    EXPECT_TRUE(received.body.isEmpty());
    EXPECT_EQ(relay.sent.front().body, std::nullopt);
}

TEST_F(CloudProviderClientTest, TheTimeOutIsTheGivenOneOrTheConfiguredOneWithinBounds)
{
    answerEveryRequest(Reply::json(200, Json::json::object()));
    auto configuration = configurationFor(LLMProvider::openAI);
    const auto send = [&](std::optional<std::chrono::milliseconds> timeout) {
        awaitTask(client.request<EmptyResponse>(QStringLiteral("/v1/models"), "GET", configuration, apiKey, timeout));
        return relay.sent.back().timeout;
    };
    configuration.timeoutSeconds = 0;
    EXPECT_EQ(send(std::nullopt), 5s);
    configuration.timeoutSeconds = 300;
    EXPECT_EQ(send(std::nullopt), 120s);
    configuration.timeoutSeconds = 30;
    EXPECT_EQ(send(std::nullopt), 30s);
    EXPECT_EQ(send(180s), 180s);
}

TEST_F(CloudProviderClientTest, EndpointsThatDoNotBelongToTheProviderAreRefusedBeforeSending)
{
    const std::pair<LLMProvider, QString> refused[] = {
        {LLMProvider::openAI, "http://api.openai.com"},
        {LLMProvider::openAI, "https://api.openai.com:8443"},
        {LLMProvider::openAI, " https://api.openai.com"},
        {LLMProvider::openAI, "https://api.openai.com.example.net"},
        {LLMProvider::anthropic, "https://api.openai.com"},
        {LLMProvider::gemini, "https://generativelanguage.googleapis.com?key=x"},
        {LLMProvider::azureOpenAI, "https://tarvik.example.com"},
        {LLMProvider::customOpenAICompatible, "http://127.0.0.1:" + QString::number(server.port())},
        {LLMProvider::ollama, "http://127.0.0.1:" + QString::number(server.port())},
    };
    for (const auto& [provider, endpoint] : refused) {
        EXPECT_EQ(llmErrorCaseOf(chat(provider, endpoint)), Case::unsafeEndpoint) << endpoint.toStdString();
    }
    EXPECT_TRUE(relay.sent.empty());

    // The same through the service's real session: nothing is even connected.
    HTTPSession session;
    CloudProviderClient direct(session);
    EXPECT_EQ(llmErrorCaseOf(direct.request<EmptyResponse>(
                  QStringLiteral("/v1/models"), "GET",
                  configurationFor(LLMProvider::customOpenAICompatible, server.baseURL()), apiKey, std::nullopt)),
              Case::unsafeEndpoint);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(CloudProviderClientTest, AKeyThatCouldBreakItsHeaderNeverLeaves)
{
    answerEveryRequest(Reply::json(200, openAIReply));
    const QString unsafeKeys[] = {"sk-1\n", "sk-1\r\n", "sk-1\rX-Injected: yes",
                                  QStringLiteral("sk-1") + QChar(0) + "x"};
    for (const auto provider :
         {LLMProvider::openAI, LLMProvider::anthropic, LLMProvider::gemini, LLMProvider::azureOpenAI}) {
        for (const QString& key : unsafeKeys) {
            const QString endpoint =
                provider == LLMProvider::azureOpenAI ? "https://tarvik-test.openai.azure.com" : QString();
            EXPECT_EQ(llmErrorCaseOf(chat(provider, endpoint, false, key)), Case::missingAPIKey)
                << toRaw(provider).toStdString();
        }
    }
    EXPECT_TRUE(relay.sent.empty());
    EXPECT_EQ(server.connectionCount(), 0);

    // A tab is a legal header character and stays part of the key.
    awaitTask(chat(LLMProvider::openAI, QString(), false, "sk-a\tb"));
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-a\tb");
}

TEST_F(CloudProviderClientTest, EveryStatusOutside2xxIsARequestFailureWithThatStatus)
{
    const QByteArray elsewhere = (server.baseURL() + "/elsewhere").toUtf8();
    server.route("POST", "/elsewhere", Reply::json(200, openAIReply));
    const std::pair<int, Reply> replies[] = {
        {301, Reply::redirect(301, elsewhere)},
        {302, Reply::redirect(302, elsewhere)},
        {307, Reply::redirect(307, elsewhere)},
        {401, Reply::json(401, {{"error", {{"message", "Incorrect API key"}}}})},
        {403, Reply::json(403, Json::json::object())},
        {404, Reply::json(404, Json::json::object())},
        {429, Reply::json(429, Json::json::object())},
        {500, Reply::raw(500, "internal error", "text/plain")},
        {199, Reply::json(199, openAIReply)},
    };
    for (const auto provider : {LLMProvider::openAI, LLMProvider::anthropic, LLMProvider::gemini}) {
        for (const auto& [status, reply] : replies) {
            answerEveryRequest(reply);
            try {
                awaitTask(chat(provider));
                ADD_FAILURE() << status << " was taken";
            } catch (const LLMPostProcessingError& error) {
                EXPECT_EQ(error, LLMPostProcessingError::requestFailed(status)) << toRaw(provider).toStdString();
            }
        }
    }
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.target, "/elsewhere");
    }
}

TEST_F(CloudProviderClientTest, RepliesMustComeFromTheOriginAskedAndBeHTTP)
{
    answerEveryRequest(Reply::json(200, openAIReply));
    const QUrl foreign[] = {
        QUrl("https://evil.example.com/v1/chat/completions"),
        QUrl("http://api.openai.com/v1/chat/completions"),
        QUrl("https://api.openai.com:443/v1/chat/completions"),
        QUrl(),
    };
    for (const auto provider : {LLMProvider::openAI, LLMProvider::anthropic, LLMProvider::gemini}) {
        for (const QUrl& url : foreign) {
            relay.replyURL = url;
            EXPECT_EQ(llmErrorCaseOf(chat(provider)), Case::unsafeEndpoint) << url.toString().toStdString();
        }
    }
    // Another path on the same origin, with the host in capitals, is the same origin.
    relay.replyURL = QUrl("https://API.OPENAI.COM/v1/other");
    EXPECT_EQ(llmErrorCaseOf(chat(LLMProvider::openAI)), std::nullopt);

    CloudProviderClient notHTTP([](HTTPSession::Request request, std::stop_token) -> QCoro::Task<HTTPSession::Reply> {
        co_return HTTPSession::Reply {std::nullopt, request.url, QByteArray()};
    });
    EXPECT_EQ(llmErrorCaseOf(notHTTP.request<EmptyResponse>(
                  QStringLiteral("/v1/models"), "GET", configurationFor(LLMProvider::openAI), apiKey, std::nullopt)),
              Case::unavailable);
}

TEST_F(CloudProviderClientTest, TransportFailuresPassUnchanged)
{
    answerEveryRequest(Reply::never());
    try {
        awaitTask(client.request<EmptyResponse>(QStringLiteral("/v1/models"), "GET",
                                                configurationFor(LLMProvider::gemini), apiKey, 150ms));
        ADD_FAILURE() << "no time-out";
    } catch (const HTTPTransportError& error) {
        EXPECT_TRUE(error.timedOut());
    }
}

TEST_F(CloudProviderClientTest, BodiesThatCannotBeReadAreInvalid)
{
    const QByteArray bodies[] = {"", "not json", R"({"error": {"message": "overloaded"}})", R"({"choices": null})"};
    for (const QByteArray& body : bodies) {
        answerEveryRequest(Reply::raw(200, body));
        EXPECT_EQ(llmErrorCaseOf(chat(LLMProvider::openAI)), Case::invalidResponse) << body.toStdString();
        EXPECT_EQ(llmErrorCaseOf(chat(LLMProvider::anthropic)), Case::invalidResponse) << body.toStdString();
        EXPECT_EQ(llmErrorCaseOf(chat(LLMProvider::gemini)), Case::invalidResponse) << body.toStdString();
    }
}
