#include "Views/Components/SpeechModelRowModel.h"

#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/SpeechDownloadSource.h"

#include <exception>
#include <utility>

namespace {

const QString rowSelectionKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);

}

SpeechModelRowModel::Controls SpeechModelRowModel::controls(bool isDownloaded, bool isActive, bool isLoadingModel,
                                                            bool isDownloading)
{
    if (isDownloaded && isActive) {
        return {QStringLiteral("Selected"), Action::none, true};
    }
    if (isDownloaded) {
        return {QStringLiteral("Installed"), isLoadingModel ? Action::loading : Action::use, true};
    }
    return {QString(), isDownloading ? Action::cancel : Action::download, false};
}

QString SpeechModelRowModel::percentText(double progress)
{
    return QString::number(static_cast<int>(progress * 100)) + u'%';
}

QString SpeechModelRowModel::elapsedText(double seconds)
{
    if (seconds > 30) {
        return QStringLiteral("Taking longer than expected…");
    }
    if (seconds > 15) {
        return QString::number(static_cast<int>(seconds)) + u's';
    }
    return QString();
}

QString SpeechModelRowModel::stageText(const QString& loadingStage)
{
    return loadingStage.isEmpty() ? QStringLiteral("Loading…") : loadingStage;
}

SpeechModelRowModel::SpeechModelRowModel(AIModel model, Services services, QObject* parent)
    : QObject(parent)
    , model_(std::move(model))
    , services_(std::move(services))
{
    connect(&services_.downloads, &SpeechDownloadSource::progressChanged, this, [this] { readDownloads(false); });
    connect(&services_.downloads, &SpeechDownloadSource::stateChanged, this, [this] { readDownloads(true); });
    connect(&services_.defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == rowSelectionKey) {
            emit stateChanged();
        }
    });
    connect(&services_.transcription, &TranscriptionManager::loadingStageChanged, this,
            &SpeechModelRowModel::stageTextChanged);
    readDownloads(true);
}

SpeechModelRowModel::~SpeechModelRowModel() = default;

QString SpeechModelRowModel::ramWarning() const
{
    return model_.ramWarning(services_.deviceRAMGB).value_or(QString());
}

bool SpeechModelRowModel::isActive() const
{
    return services_.defaults.stringValue(rowSelectionKey) == model_.variant;
}

QString SpeechModelRowModel::action() const
{
    switch (controls().action) {
    case Action::none: return QStringLiteral("none");
    case Action::loading: return QStringLiteral("loading");
    case Action::use: return QStringLiteral("use");
    case Action::cancel: return QStringLiteral("cancel");
    case Action::download: return QStringLiteral("download");
    }
    return QString();
}

QString SpeechModelRowModel::stageText() const
{
    return stageText(services_.transcription.loadingStage());
}

// The disk is read when a download starts, stops or fails, and when this variant's progress
// changes outside a download (a removal resets it); never on the ticks of a running download,
// which would read it for every row at every tick.
void SpeechModelRowModel::readDownloads(bool asksDisk)
{
    const double progress = services_.downloads.progress(model_.variant);
    const bool downloading = services_.downloads.isDownloading(model_.variant);
    const bool onDisk = asksDisk || (progress != progress_ && !downloading)
        ? services_.downloads.isModelDownloaded(model_.variant)
        : isOnDisk_;
    if (progress == progress_ && downloading == isDownloading_ && onDisk == isOnDisk_) {
        return;
    }
    progress_ = progress;
    isDownloading_ = downloading;
    isOnDisk_ = onDisk;
    emit stateChanged();
}

void SpeechModelRowModel::use()
{
    if (isLoadingModel_) {
        return;
    }
    isLoadingModel_ = true;
    loadError_.reset();
    loadingStartTime_ = services_.now();
    loadingElapsed_ = 0;
    scheduleTick();
    emit stateChanged();
    DefaultsStore* defaults = &services_.defaults;
    loadAndSelect(QPointer(this), services_.transcription, model_.variant,
                  [defaults](const QString& variant) { defaults->setValue(rowSelectionKey, variant); });
}

// Holds the row only through the pointer, checked after the wait, and the selection's writer by
// value, so the selection is written even when the row went away meanwhile.
QCoro::Task<> SpeechModelRowModel::loadAndSelect(QPointer<SpeechModelRowModel> row, TranscriptionManager& transcription,
                                                 QString variant, std::function<void(const QString&)> select)
{
    std::optional<QString> failure;
    try {
        co_await transcription.loadModel(variant);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (row) {
        row->finishLoad(failure);
    }
    if (!failure) {
        select(variant);
    }
}

void SpeechModelRowModel::finishLoad(std::optional<QString> failure)
{
    stopLoadingTimer();
    isLoadingModel_ = false;
    loadError_ = std::move(failure);
    emit stateChanged();
}

void SpeechModelRowModel::scheduleTick()
{
    loadingTimer_ = services_.scheduler.after(1.0, [this] {
        if (loadingStartTime_) {
            loadingElapsed_ = loadingStartTime_->msecsTo(services_.now()) / 1000.0;
            emit stateChanged();
        }
        scheduleTick();
    });
}

void SpeechModelRowModel::stopLoadingTimer()
{
    loadingTimer_.reset();
    loadingStartTime_.reset();
    loadingElapsed_ = 0;
}

void SpeechModelRowModel::download()
{
    services_.downloads.download(model_.variant);
}

void SpeechModelRowModel::cancel()
{
    services_.downloads.cancel(model_.variant);
}

void SpeechModelRowModel::remove()
{
    emit removeRequested(model_.variant);
}

void SpeechModelRowModel::markAppeared()
{
    if (!appeared_) {
        appeared_ = true;
        emit appearedChanged();
    }
}
