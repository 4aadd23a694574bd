#include "Services/CloudProviderClient.h"

#include "Services/LLMPostProcessingError.h"

namespace {

using Error = LLMPostProcessingError;

const QByteArray jsonMediaType("application/json");

// Qt writes header values as given, so one of these would split the header in two.
bool fitsInAHeader(const QString& key)
{
    return !key.contains(QLatin1Char('\r')) && !key.contains(QLatin1Char('\n')) && !key.contains(QChar(0));
}

QList<std::pair<QByteArray, QByteArray>> keyHeaders(LLMProvider provider, const QString& apiKey)
{
    const QByteArray key = apiKey.toUtf8();
    switch (provider) {
    case LLMProvider::anthropic: return {{"x-api-key", key}, {"anthropic-version", "2023-06-01"}};
    case LLMProvider::gemini: return {{"x-goog-api-key", key}};
    case LLMProvider::azureOpenAI: return {{"api-key", key}};
    default: return {{"Authorization", "Bearer " + key}};
    }
}

}

CloudProviderClient::CloudProviderClient(HTTPSession& session)
    : transport_(session.transport())
{
}

CloudProviderClient::CloudProviderClient(Transport transport)
    : transport_(std::move(transport))
{
}

QString CloudProviderClient::chatPath(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return QStringLiteral("/v1/chat/completions");
    case LLMProvider::azureOpenAI: return QStringLiteral("/openai/v1/chat/completions");
    case LLMProvider::anthropic: return QStringLiteral("/v1/messages");
    case LLMProvider::gemini: return QStringLiteral("/v1/interactions");
    default: return QStringLiteral("/chat/completions");
    }
}

QCoro::Task<QByteArray> CloudProviderClient::send(QString path, QByteArray method, Json::json body,
                                                  LLMPostProcessingConfiguration configuration, QString apiKey,
                                                  std::optional<std::chrono::milliseconds> timeout,
                                                  std::stop_token cancellation)
{
    // The endpoint as stored: one that only trimming would make acceptable is refused. This
    // sender carries API keys, so a local server's or a tool's configuration never goes through it.
    if (kind(configuration.provider) != ProviderKind::cloud
        || !LLMPostProcessingConfiguration::isValidEndpoint(configuration.endpoint, configuration.provider)) {
        throw Error(Error::Case::unsafeEndpoint);
    }
    const auto url = LLMPostProcessingConfiguration::endpointURL(path, configuration.endpoint);
    if (!url) {
        throw Error(Error::Case::invalidEndpoint);
    }
    if (!fitsInAHeader(apiKey)) {
        throw Error(Error::Case::missingAPIKey);
    }

    HTTPSession::Request request {*url,
                                  method,
                                  {{"Accept", jsonMediaType}, {"Content-Type", jsonMediaType}},
                                  std::nullopt,
                                  HTTPSession::timeoutInterval(timeout, configuration.timeoutSeconds)};
    request.headers.append(keyHeaders(configuration.provider, apiKey));
    if (method != "GET") {
        request.body = QByteArray::fromStdString(body.dump());
    }

    const HTTPSession::Reply reply = co_await transport_(std::move(request), std::move(cancellation));
    if (!reply.statusCode) {
        throw Error(Error::Case::unavailable);
    }
    if (!HTTPSession::hasSameOrigin(reply.url.isEmpty() ? std::nullopt : std::optional(reply.url), *url)) {
        throw Error(Error::Case::unsafeEndpoint);
    }
    if (*reply.statusCode < 200 || *reply.statusCode > 299) {
        throw Error::requestFailed(*reply.statusCode);
    }
    co_return reply.body;
}
