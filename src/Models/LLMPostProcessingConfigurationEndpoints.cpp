// The endpoint rules decide whether text may leave this computer and where it may go, so every
// address is parsed strictly and compared only after parsing, never as raw text.

#include "Models/LLMPostProcessingConfiguration.h"

#include <algorithm>
#include <string_view>

namespace {

// Any Azure resource name is accepted in front of these.
const QLatin1String azureOpenAIDomainSuffix(".openai.azure.com");
const QLatin1String azureAIServicesDomainSuffix(".cognitiveservices.azure.com");

QString withoutSlashesAtEnds(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char('/')) {
        ++start;
    }
    while (end > start && text.at(end - 1) == QLatin1Char('/')) {
        --end;
    }
    return text.mid(start, end - start);
}

std::optional<QUrl> strictlyParsed(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// User information, even an empty "@", has no place in an endpoint: it can hide the real host
// from a reader of the address.
bool hasUserInformation(const QUrl& url)
{
    return url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@'));
}

// QUrl gives the scheme and host lower-cased, IPv4 hosts in dotted form and IPv6 hosts without
// their brackets.
bool isCloudEndpoint(const QUrl& url, LLMProvider provider)
{
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty() || hasUserInformation(url) || url.hasQuery()
        || url.hasFragment() || url.port() != -1) {
        return false;
    }
    const QString host = url.host().toLower();
    const QString path = withoutSlashesAtEnds(url.path());
    const QUrl official(defaultEndpoint(provider), QUrl::StrictMode);
    const bool officialHost = host == official.host();
    const QString officialPath = withoutSlashesAtEnds(official.path());
    switch (provider) {
    case LLMProvider::openAI:
    case LLMProvider::anthropic:
    case LLMProvider::gemini:
    case LLMProvider::openRouter:
    case LLMProvider::groq: return officialHost && path == officialPath;
    case LLMProvider::azureOpenAI:
        return (host.endsWith(azureOpenAIDomainSuffix) || host.endsWith(azureAIServicesDomainSuffix)) && path.isEmpty();
    case LLMProvider::customOpenAICompatible: return true;
    default: return false;
    }
}

}

std::optional<QUrl> LLMPostProcessingConfiguration::endpointURL(const QString& path, const QString& endpoint)
{
    return strictlyParsed(withoutSlashesAtEnds(endpoint.trimmed()) + path);
}

// Shorter numeric forms such as "127.1" count too: QUrl turns them into the dotted address it
// then connects to.
bool LLMPostProcessingConfiguration::isLoopbackEndpoint(const QString& endpoint)
{
    const auto url = strictlyParsed(endpoint);
    if (!url) {
        return false;
    }
    const QString scheme = url->scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return false;
    }
    const QString host = url->host().toLower();
    if (host.isEmpty() || hasUserInformation(*url)) {
        return false;
    }
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

bool LLMPostProcessingConfiguration::isValidExecutablePath(const QString& path)
{
    // NUL would cut the path short where the system reads it; a line break is never part of a
    // path the user meant.
    static constexpr std::u16string_view forbidden {u"\0\n\r\v\f\u0085\u2028\u2029", 8};
    return path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/'))
        && std::none_of(path.begin(), path.end(),
                        [](QChar c) { return forbidden.find(c.unicode()) != std::u16string_view::npos; });
}

bool LLMPostProcessingConfiguration::isValidEndpoint(const QString& endpoint, LLMProvider provider)
{
    switch (kind(provider)) {
    case ProviderKind::agentTool: return isValidExecutablePath(endpoint);
    case ProviderKind::localServer: return isLoopbackEndpoint(endpoint);
    case ProviderKind::cloud: break;
    }
    const auto url = strictlyParsed(endpoint);
    return url && isCloudEndpoint(*url, provider);
}
