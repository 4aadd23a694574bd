#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Services/DecodedReply.h"
#include "Services/HTTPSession.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/Json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>
#include <stop_token>

// The one way a request reaches a local model server (Ollama or an OpenAI-compatible runtime):
// only a numeric loopback endpoint is contacted, the reply must come from one too, and every
// refusal or unusable reply is an LLMPostProcessingError. Local servers get no API key.
//
//     const auto reply = co_await client.request<OllamaTagsResponse>("/api/tags", "GET", configuration, std::nullopt);
//
// Only the configuration's endpoint (as stored, untrimmed) and timeoutSeconds are read. Throws:
//   unsafeEndpoint   the endpoint or the reply's URL is not a loopback endpoint; nothing is sent
//   invalidEndpoint  endpoint and path make no URL
//   unavailable      not an HTTP reply, or any status outside 200 to 299 (redirects included)
//   invalidResponse  the body cannot be read as the reply type, an empty body included
//   HTTPTransportError, unchanged: no connection, the time-out passed, cancelled
// Runs on the main thread; the wait for the server suspends without blocking it.
class LocalModelServerClient {
public:
    explicit LocalModelServerClient(HTTPSession& session);
    explicit LocalModelServerClient(HTTPSession::Transport transport);

    // `timeout` is used unchanged when given; otherwise the configuration's timeoutSeconds,
    // held between 5 and 120 s.
    template <typename Reply, typename Body>
    QCoro::Task<Reply> request(QString path, QByteArray method, Body body, LLMPostProcessingConfiguration configuration,
                               std::optional<std::chrono::milliseconds> timeout, std::stop_token cancellation = {})
    {
        const QByteArray replyBody = co_await send(std::move(path), std::move(method), Json::json(body),
                                                   std::move(configuration), timeout, std::move(cancellation));
        co_return decodedReply<Reply>(replyBody);
    }

    // The form without a body, for "GET" requests.
    template <typename Reply>
    QCoro::Task<Reply> request(QString path, QByteArray method, LLMPostProcessingConfiguration configuration,
                               std::optional<std::chrono::milliseconds> timeout, std::stop_token cancellation = {})
    {
        const QByteArray replyBody = co_await send(std::move(path), std::move(method), Json::json::object(),
                                                   std::move(configuration), timeout, std::move(cancellation));
        co_return decodedReply<Reply>(replyBody);
    }

private:
    // The checked body of a reply with a status from 200 to 299.
    QCoro::Task<QByteArray> send(QString path, QByteArray method, Json::json body,
                                 LLMPostProcessingConfiguration configuration,
                                 std::optional<std::chrono::milliseconds> timeout, std::stop_token cancellation);

    HTTPSession::Transport transport_;
};
