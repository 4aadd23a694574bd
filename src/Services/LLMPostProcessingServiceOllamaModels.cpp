// Managing the models of a local Ollama server: download, removal, the models in memory and
// their release.

#include "Services/LLMPostProcessingService.h"

#include "Services/EmptyResponse.h"
#include "Services/OllamaDeleteRequest.h"
#include "Services/OllamaPullRequest.h"
#include "Services/OllamaTagsResponse.h"
#include "Services/OllamaUnloadRequest.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A download is answered only once the model is on disk, which can take long on a slow line.
constexpr std::chrono::milliseconds downloadTimeout = 3600s;
constexpr qint64 managementTimeoutSeconds = 30;

LLMPostProcessingConfiguration ollamaConfiguration(const QString& endpoint, const QString& model)
{
    if (!LLMPostProcessingConfiguration::isLoopbackEndpoint(endpoint)) {
        throw LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint);
    }
    LLMPostProcessingConfiguration configuration;
    configuration.provider = LLMProvider::ollama;
    configuration.endpoint = endpoint;
    configuration.model = model;
    configuration.timeoutSeconds = managementTimeoutSeconds;
    return configuration;
}

}

QCoro::Task<> LLMPostProcessingService::pullOllamaModel(QString name, QString endpoint, std::stop_token cancellation)
{
    const auto configuration = ollamaConfiguration(endpoint, name);
    co_await localServer_.request<EmptyResponse>(QStringLiteral("/api/pull"), "POST", OllamaPullRequest {name},
                                                 configuration, downloadTimeout, std::move(cancellation));
}

QCoro::Task<> LLMPostProcessingService::deleteOllamaModel(QString name, QString endpoint, std::stop_token cancellation)
{
    const auto configuration = ollamaConfiguration(endpoint, name);
    co_await localServer_.request<EmptyResponse>(QStringLiteral("/api/delete"), "DELETE", OllamaDeleteRequest {name},
                                                 configuration, std::nullopt, std::move(cancellation));
}

QCoro::Task<QSet<QString>> LLMPostProcessingService::loadedOllamaModels(QString endpoint, std::stop_token cancellation)
{
    const auto configuration = ollamaConfiguration(endpoint, QString());
    const auto reply = co_await localServer_.request<OllamaTagsResponse>(
        QStringLiteral("/api/ps"), "GET", configuration, std::nullopt, std::move(cancellation));
    QSet<QString> names;
    for (const auto& model : reply.models) {
        names.insert(model.name);
    }
    co_return names;
}

QCoro::Task<> LLMPostProcessingService::unloadOllamaModel(QString name, QString endpoint, std::stop_token cancellation)
{
    const auto configuration = ollamaConfiguration(endpoint, name);
    co_await localServer_.request<EmptyResponse>(QStringLiteral("/api/generate"), "POST", OllamaUnloadRequest {name},
                                                 configuration, std::nullopt, std::move(cancellation));
}
