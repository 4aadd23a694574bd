#include "Views/Components/LiveSpeechDownloadSource.h"

#include "Services/ModelDownloadService.h"
#include "Services/SpeechModelAdoption.h"

LiveSpeechDownloadSource::LiveSpeechDownloadSource(ModelDownloadService& downloads, DefaultsStore& defaults,
                                                   QObject* parent)
    : SpeechDownloadSource(parent)
    , downloads_(downloads)
    , defaults_(defaults)
{
    connect(&downloads_, &ModelDownloadService::downloadProgressChanged, this, &SpeechDownloadSource::progressChanged);
    connect(&downloads_, &ModelDownloadService::isDownloadingChanged, this, &SpeechDownloadSource::stateChanged);
    connect(&downloads_, &ModelDownloadService::downloadErrorChanged, this, &SpeechDownloadSource::stateChanged);
}

double LiveSpeechDownloadSource::progress(const QString& variant) const
{
    return downloads_.downloadProgress().value(variant, 0.0);
}

bool LiveSpeechDownloadSource::isDownloading(const QString& variant) const
{
    return downloads_.isDownloading(variant);
}

std::optional<QString> LiveSpeechDownloadSource::error(const QString& variant) const
{
    const auto found = downloads_.downloadError().constFind(variant);
    return found == downloads_.downloadError().cend() ? std::nullopt : std::optional(*found);
}

bool LiveSpeechDownloadSource::isModelDownloaded(const QString& variant) const
{
    return downloads_.isModelDownloaded(variant);
}

void LiveSpeechDownloadSource::retry(const QString& variant)
{
    // Armed first: a download the watch never saw running has not ended for it.
    SpeechModelAdoption::shared().useWhenDownloaded(variant, downloads_, defaults_);
    downloads_.downloadModel(variant);
}

void LiveSpeechDownloadSource::download(const QString& variant)
{
    downloads_.downloadModel(variant);
}

void LiveSpeechDownloadSource::cancel(const QString& variant)
{
    downloads_.cancelDownload(variant);
}

QCoro::Task<> LiveSpeechDownloadSource::refresh()
{
    co_await downloads_.refreshDownloadedModels();
}

QCoro::Task<QString> LiveSpeechDownloadSource::deleteModel(QString variant)
{
    co_return co_await downloads_.deleteModel(std::move(variant));
}
