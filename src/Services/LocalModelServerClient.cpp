#include "Services/LocalModelServerClient.h"

namespace {

using Error = LLMPostProcessingError;

const QByteArray jsonMediaType("application/json");

}

LocalModelServerClient::LocalModelServerClient(HTTPSession& session)
    : transport_(session.transport())
{
}

LocalModelServerClient::LocalModelServerClient(HTTPSession::Transport transport)
    : transport_(std::move(transport))
{
}

QCoro::Task<QByteArray> LocalModelServerClient::send(QString path, QByteArray method, Json::json body,
                                                     LLMPostProcessingConfiguration configuration,
                                                     std::optional<std::chrono::milliseconds> timeout,
                                                     std::stop_token cancellation)
{
    // The endpoint as stored: one that only trimming would make acceptable is refused.
    if (!LLMPostProcessingConfiguration::isLoopbackEndpoint(configuration.endpoint)) {
        throw Error(Error::Case::unsafeEndpoint);
    }
    const auto url = LLMPostProcessingConfiguration::endpointURL(path, configuration.endpoint);
    if (!url) {
        throw Error(Error::Case::invalidEndpoint);
    }

    HTTPSession::Request request {*url,
                                  method,
                                  {{"Accept", jsonMediaType}},
                                  std::nullopt,
                                  HTTPSession::timeoutInterval(timeout, configuration.timeoutSeconds)};
    if (method != "GET") {
        request.headers.append({"Content-Type", jsonMediaType});
        request.body = QByteArray::fromStdString(body.dump());
    }

    const HTTPSession::Reply reply = co_await transport_(std::move(request), std::move(cancellation));
    if (!reply.statusCode) {
        throw Error(Error::Case::unavailable);
    }
    if (!LLMPostProcessingConfiguration::isLoopbackEndpoint(reply.url.toString(QUrl::FullyEncoded))) {
        throw Error(Error::Case::unsafeEndpoint);
    }
    // A local server's status says nothing the user could act on, so every one outside 2xx is
    // the same "unavailable", a refused redirect included.
    if (*reply.statusCode < 200 || *reply.statusCode > 299) {
        throw Error(Error::Case::unavailable);
    }
    co_return reply.body;
}
