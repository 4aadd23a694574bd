#include "Services/ModelDownloadService.h"

#include "Models/AIModelSource.h"

#include <QNetworkAccessManager>
#include <QTimer>

ModelDownloadService::ModelDownloadService(DefaultsStore& defaults, QString dataDirectory, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , dataDirectory_(std::move(dataDirectory))
    , network_(std::make_unique<QNetworkAccessManager>())
{
    // Linux builds never had an older models folder, so there is nothing to migrate first.
    QTimer::singleShot(0, this, [this] { refreshDownloadedModels(); });
}

ModelDownloadService::~ModelDownloadService()
{
    // A running download then ends without touching the service it belonged to.
    for (const ActiveTask& task : std::as_const(activeTasks_)) {
        task->request_stop();
    }
}

ModelDownloadService& ModelDownloadService::shared()
{
    static auto* service = new ModelDownloadService(AppEnvironment::defaults(), AppEnvironment::dataDirectory());
    return *service;
}

void ModelDownloadService::setProgress(const QString& variant, double progress)
{
    const auto existing = downloadProgress_.constFind(variant);
    if (existing == downloadProgress_.cend() || *existing != progress) {
        downloadProgress_.insert(variant, progress);
        emit downloadProgressChanged();
    }
}

void ModelDownloadService::setError(const QString& variant, const QString& error)
{
    const auto existing = downloadError_.constFind(variant);
    if (existing == downloadError_.cend() || *existing != error) {
        downloadError_.insert(variant, error);
        emit downloadErrorChanged();
    }
}

void ModelDownloadService::clearError(const QString& variant)
{
    if (downloadError_.remove(variant) > 0) {
        emit downloadErrorChanged();
    }
}

void ModelDownloadService::setDownloading(const QString& variant, bool downloading)
{
    if (isDownloading_.value(variant, false) != downloading) {
        isDownloading_.insert(variant, downloading);
        emit isDownloadingChanged();
    }
}
