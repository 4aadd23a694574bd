#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Services/DecodedReply.h"
#include "Services/HTTPSession.h"
#include "Utilities/Json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>
#include <stop_token>

// The one way a request reaches a cloud language-model provider: only an endpoint that belongs
// to the configured provider is contacted, over HTTPS with the system's certificate checks,
// the API key goes into that provider's headers and nowhere else, and the reply must come from
// the same origin.
//
//     const auto reply = co_await client.request<OpenAIChatResponse>(
//         CloudProviderClient::chatPath(provider), "POST", body, configuration, apiKey, 180s);
//
// Only the configuration's provider, endpoint (as stored) and timeoutSeconds are read; the key
// is used as given and kept nowhere. Throws, in the order checked:
//   unsafeEndpoint   the endpoint does not belong to the provider; nothing is sent
//   invalidEndpoint  endpoint and path make no URL; nothing is sent
//   missingAPIKey    the key holds a carriage return, line feed or NUL, which could end its
//                    header early and start another; nothing is sent
//   HTTPTransportError, unchanged: no connection, the time-out passed, cancelled
//   unavailable      not an HTTP reply
//   unsafeEndpoint   the reply has no URL or one of another origin
//   requestFailed    any status outside 200 to 299, a refused redirect included
//   invalidResponse  the body cannot be read as the reply type, an empty body included
// Runs on the main thread; the wait for the provider suspends without blocking it. Logs nothing.
class CloudProviderClient {
public:
    using Transport = HTTPSession::Transport;

    explicit CloudProviderClient(HTTPSession& session);
    explicit CloudProviderClient(Transport transport);

    // `timeout` is used unchanged when given; otherwise the configuration's timeoutSeconds,
    // held between 5 and 120 s.
    template <typename Reply, typename Body>
    QCoro::Task<Reply> request(QString path, QByteArray method, Body body, LLMPostProcessingConfiguration configuration,
                               QString apiKey, std::optional<std::chrono::milliseconds> timeout,
                               std::stop_token cancellation = {})
    {
        const QByteArray replyBody =
            co_await send(std::move(path), std::move(method), Json::json(body), std::move(configuration),
                          std::move(apiKey), timeout, std::move(cancellation));
        co_return decodedReply<Reply>(replyBody);
    }

    // The form without a body, for "GET" requests such as model lists.
    template <typename Reply>
    QCoro::Task<Reply> request(QString path, QByteArray method, LLMPostProcessingConfiguration configuration,
                               QString apiKey, std::optional<std::chrono::milliseconds> timeout,
                               std::stop_token cancellation = {})
    {
        const QByteArray replyBody =
            co_await send(std::move(path), std::move(method), Json::json::object(), std::move(configuration),
                          std::move(apiKey), timeout, std::move(cancellation));
        co_return decodedReply<Reply>(replyBody);
    }

    // The path of a chat completion, appended to the endpoint: "/v1/chat/completions" for
    // OpenAI, "/openai/v1/chat/completions" for Azure OpenAI, "/v1/messages" for Anthropic,
    // "/v1/interactions" for Gemini, and "/chat/completions" for services whose endpoint
    // already carries their version path (OpenRouter, Groq, custom ones).
    static QString chatPath(LLMProvider provider);

private:
    // The checked body of a reply with a status from 200 to 299.
    QCoro::Task<QByteArray> send(QString path, QByteArray method, Json::json body,
                                 LLMPostProcessingConfiguration configuration, QString apiKey,
                                 std::optional<std::chrono::milliseconds> timeout, std::stop_token cancellation);

    Transport transport_;
};
