#include "Services/Transcription/SelectedModelWarmupService.h"

#include "Services/ModelDownloadService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"

#include <QPointer>

SelectedModelWarmupService::SelectedModelWarmupService(DefaultsStore& defaults,
                                                       DownloadedModelChecker downloadedModelChecker,
                                                       ModelLoader modelLoader,
                                                       SelectedModelProvider selectedModelProvider, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , selectedModelProvider_(std::move(selectedModelProvider))
    , downloadedModelChecker_(std::move(downloadedModelChecker))
    , modelLoader_(std::move(modelLoader))
{
    if (!selectedModelProvider_) {
        selectedModelProvider_ = [&defaults] { return defaults.stringValue(selectedModelKey).value_or(QString()); };
    }
}

SelectedModelWarmupService& SelectedModelWarmupService::shared()
{
    static auto* service = new SelectedModelWarmupService(
        AppEnvironment::defaults(),
        [](const QString& variant) { return ModelDownloadService::shared().isModelDownloaded(variant); },
        [](QString variant) { return TranscriptionManager::shared().loadModel(std::move(variant)); });
    return *service;
}

void SelectedModelWarmupService::start()
{
    if (selectionObserver_) {
        return;
    }
    // Any setting may be the selection; the checks make a change elsewhere cheap. Queued, so a
    // change made on another thread still warms on the main thread, and the connection goes
    // with the service.
    selectionObserver_ = connect(&defaults_, &DefaultsStore::valueChanged, this,
                                 &SelectedModelWarmupService::warmSelectedModel, Qt::QueuedConnection);
    warmSelectedModel();
}

bool SelectedModelWarmupService::isDownloaded(const QString& variant) const
{
    return downloadedModelChecker_ && downloadedModelChecker_(variant);
}

void SelectedModelWarmupService::warmSelectedModel()
{
    const QString variant = selectedModelProvider_();
    if (variant.isEmpty() || !isDownloaded(variant)) {
        return;
    }
    needsWarmup_ = true;
    if (isWarming_) {
        return;
    }
    isWarming_ = true;
    warmPendingModels();
}

QCoro::Task<> SelectedModelWarmupService::warmPendingModels()
{
    const QPointer<SelectedModelWarmupService> self(this);
    while (needsWarmup_) {
        needsWarmup_ = false;
        const QString variant = selectedModelProvider_();
        if (variant.isEmpty() || !isDownloaded(variant) || variant == readyVariant_) {
            continue;
        }
        bool loaded = true;
        try {
            co_await modelLoader_(variant);
        } catch (...) {
            loaded = false;
        }
        if (!self) {
            co_return;
        }
        if (!loaded) {
            AppLogger::warning(QStringLiteral("Selected transcription model could not be preloaded"),
                               AppLogger::transcription());
        } else if (selectedModelProvider_() == variant) {
            readyVariant_ = variant;
            AppLogger::debug(QStringLiteral("Selected transcription model is ready"), AppLogger::transcription());
        } else {
            // The selection changed during the load: go round again for the new one.
            needsWarmup_ = true;
        }
    }
    isWarming_ = false;
}
