#include "Views/Screens/Models/SpeechModelsTabModel.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Models/ModelRecommendation.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/SpeechDownloadSource.h"

#include <QVariantMap>
#include <algorithm>
#include <exception>

namespace {

const QString tabSelectionKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);
const QString tabUseCaseKey = QStringLiteral("modelUseCase");

}

SpeechModelsTabModel::SpeechModelsTabModel(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    readCatalogue();
    connect(&services_.defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == CustomWhisperModelCatalog::storageKey || key == tabUseCaseKey) {
            readCatalogue();
        }
        if (key == tabSelectionKey || key == CustomWhisperModelCatalog::storageKey || key == tabUseCaseKey) {
            emit changed();
        }
    });
    connect(&services_.downloads, &SpeechDownloadSource::stateChanged, this, [this] {
        forgetDiskChecks();
        emit changed();
    });
    connect(&services_.downloads, &SpeechDownloadSource::progressChanged, this,
            &SpeechModelsTabModel::followDownloadProgress);
    for (const auto signal :
         {&TranscriptionManager::isInitializedChanged, &TranscriptionManager::isTranscribingChanged,
          &TranscriptionManager::currentModelVariantChanged, &TranscriptionManager::activeLoadVariantChanged}) {
        connect(&services_.transcription, signal, this, &SpeechModelsTabModel::changed);
    }
}

SpeechModelsTabModel::~SpeechModelsTabModel() = default;

QString SpeechModelsTabModel::selectedVariant() const
{
    return services_.defaults.stringValue(tabSelectionKey).value_or(QString());
}

// Nothing on the tab writes the use case; a text that names none reads as dictation.
AIModel::UseCase SpeechModelsTabModel::useCase() const
{
    return fromRaw<AIModel::UseCase>(services_.defaults.stringValue(tabUseCaseKey).value_or(QString()))
        .value_or(AIModel::UseCase::dictation);
}

std::optional<AIModel> SpeechModelsTabModel::selectedModel() const
{
    const QString variant = selectedVariant();
    const auto found = std::find_if(catalogue_.cbegin(), catalogue_.cend(),
                                    [&variant](const AIModel& model) { return model.variant == variant; });
    return variant.isEmpty() || found == catalogue_.cend() ? std::nullopt : std::optional(*found);
}

bool SpeechModelsTabModel::isDownloaded(const QString& variant) const
{
    if (services_.downloads.progress(variant) >= 1) {
        return true;
    }
    const auto known = onDisk_.constFind(variant);
    if (known != onDisk_.cend()) {
        return *known;
    }
    return onDisk_[variant] = services_.downloads.isModelDownloaded(variant);
}

std::vector<AIModel> SpeechModelsTabModel::unusedModels() const
{
    const QString selected = selectedVariant();
    std::vector<AIModel> unused;
    std::copy_if(catalogue_.cbegin(), catalogue_.cend(), std::back_inserter(unused), [&](const AIModel& model) {
        return model.variant != selected && !services_.downloads.isDownloading(model.variant)
            && isDownloaded(model.variant);
    });
    return unused;
}

SpeechModelRowModel* SpeechModelsTabModel::row(const QString& variant) const
{
    const auto found = rows_.find(variant);
    return found == rows_.end() ? nullptr : found->second.get();
}

QString SpeechModelsTabModel::currentModelName() const
{
    const std::optional<AIModel> model = selectedModel();
    return model ? model->name : QStringLiteral("No model selected yet");
}

QString SpeechModelsTabModel::currentModelSymbol() const
{
    return hasSelection() ? QStringLiteral("waveform") : QStringLiteral("questionmark");
}

QString SpeechModelsTabModel::memoryStatus() const
{
    const std::optional<AIModel> model = selectedModel();
    if (!model || !isDownloaded(model->variant)) {
        return QString();
    }
    if (loadError_) {
        return *loadError_;
    }
    if (isUnloading_) {
        return QStringLiteral("Freeing memory…");
    }
    if (services_.transcription.isLoading(model->variant)) {
        return QStringLiteral("Loading into memory…");
    }
    if (services_.transcription.isLoaded(model->variant)) {
        return QStringLiteral("Loaded in memory, so dictation starts right away.");
    }
    return QStringLiteral("Not loaded. It loads when you next dictate, which takes a few seconds.");
}

QString SpeechModelsTabModel::memoryAction() const
{
    const std::optional<AIModel> model = selectedModel();
    if (!model || !isDownloaded(model->variant)) {
        return QString();
    }
    if (isUnloading_ || services_.transcription.isLoading(model->variant)) {
        return QStringLiteral("busy");
    }
    return services_.transcription.isLoaded(model->variant) ? QStringLiteral("unload") : QStringLiteral("load");
}

bool SpeechModelsTabModel::canUnload() const
{
    return !services_.transcription.isTranscribing();
}

bool SpeechModelsTabModel::showsBetterPickHint() const
{
    const std::optional<AIModel> model = selectedModel();
    return model && model->variant != recommended_.variant;
}

QString SpeechModelsTabModel::unusedText() const
{
    const std::vector<AIModel> unused = unusedModels();
    return unused.empty() ? QString() : SpeechModelRemoval::unusedText(unused);
}

QString SpeechModelsTabModel::unusedButtonTitle() const
{
    return SpeechModelRemoval::unusedButtonTitle(unusedModels());
}

QString SpeechModelsTabModel::heroReason() const
{
    return ModelRecommendation::recommendationReason(recommended_, services_.capability, useCase());
}

QString SpeechModelsTabModel::deviceSummary() const
{
    return QStringLiteral("Your computer · ") + services_.capability.summary();
}

QString SpeechModelsTabModel::heroState() const
{
    if (!isDownloaded(recommended_.variant)) {
        return QStringLiteral("download");
    }
    return selectedVariant() == recommended_.variant ? QStringLiteral("default") : QStringLiteral("use");
}

QVariantList SpeechModelsTabModel::groups() const
{
    QVariantList shown;
    for (const SpeechModelGroup& group : groups_) {
        QVariantList rows;
        for (const AIModel& model : group.models) {
            rows.append(QVariant::fromValue(row(model.variant)));
        }
        shown.append(QVariantMap {
            {QStringLiteral("title"), group.title},
            {QStringLiteral("subtitle"), group.subtitle},
            {QStringLiteral("isCustom"), group.isCustom()},
            {QStringLiteral("rows"), rows},
        });
    }
    return shown;
}

QString SpeechModelsTabModel::removalTitle() const
{
    return pendingRemoval_ ? SpeechModelRemoval::title(*pendingRemoval_) : QString();
}

QString SpeechModelsTabModel::removalMessage() const
{
    return pendingRemoval_ ? SpeechModelRemoval::message(*pendingRemoval_, selectedVariant()) : QString();
}

void SpeechModelsTabModel::appeared()
{
    forgetDiskChecks();
    emit changed();
    rescan(QPointer(this), services_.downloads);
}

void SpeechModelsTabModel::loadNow()
{
    const std::optional<AIModel> model = selectedModel();
    if (!model) {
        return;
    }
    loadError_.reset();
    emit changed();
    loadModel(QPointer(this), services_.transcription, model->variant);
}

void SpeechModelsTabModel::unload()
{
    isUnloading_ = true;
    loadError_.reset();
    emit changed();
    unloadModel(QPointer(this), services_.transcription);
}

QCoro::Task<> SpeechModelsTabModel::loadModel(QPointer<SpeechModelsTabModel> tab, TranscriptionManager& transcription,
                                              QString variant)
{
    try {
        co_await transcription.loadModel(std::move(variant));
    } catch (const std::exception& error) {
        if (tab) {
            tab->loadError_ = QStringLiteral("Could not load the model: ") + QString::fromUtf8(error.what());
            emit tab->changed();
        }
    }
}

QCoro::Task<> SpeechModelsTabModel::unloadModel(QPointer<SpeechModelsTabModel> tab, TranscriptionManager& transcription)
{
    co_await transcription.unloadModel();
    if (tab) {
        tab->isUnloading_ = false;
        emit tab->changed();
    }
}

QCoro::Task<> SpeechModelsTabModel::rescan(QPointer<SpeechModelsTabModel> tab, SpeechDownloadSource& downloads)
{
    co_await downloads.refresh();
    if (tab) {
        tab->forgetDiskChecks();
        emit tab->changed();
    }
}

void SpeechModelsTabModel::downloadRecommended()
{
    services_.downloads.download(recommended_.variant);
}

void SpeechModelsTabModel::useRecommended()
{
    services_.defaults.setValue(tabSelectionKey, recommended_.variant);
}

void SpeechModelsTabModel::requestRemoval(const QString& variant)
{
    const auto found = std::find_if(catalogue_.cbegin(), catalogue_.cend(),
                                    [&variant](const AIModel& model) { return model.variant == variant; });
    if (found == catalogue_.cend()) {
        return;
    }
    pendingRemoval_ = PendingRemoval {{*found}, false};
    emit changed();
}

void SpeechModelsTabModel::requestUnusedRemoval()
{
    std::vector<AIModel> unused = unusedModels();
    if (unused.empty()) {
        return;
    }
    pendingRemoval_ = PendingRemoval {std::move(unused), true};
    emit changed();
}

void SpeechModelsTabModel::confirmRemoval()
{
    if (!pendingRemoval_) {
        return;
    }
    PendingRemoval request = *std::exchange(pendingRemoval_, std::nullopt);
    emit changed();
    SpeechModelRemoval::remove(std::move(request), {services_.transcription, services_.downloads, services_.defaults},
                               [tab = QPointer(this)] {
                                   if (tab) {
                                       tab->raiseCustomModelRevision();
                                   }
                               });
}

void SpeechModelsTabModel::cancelRemoval()
{
    if (pendingRemoval_) {
        pendingRemoval_.reset();
        emit changed();
    }
}

void SpeechModelsTabModel::showCustomModelSheet()
{
    sheet_.reset(new CustomWhisperModelSheetModel(services_.defaults));
    connect(sheet_.get(), &CustomWhisperModelSheetModel::added, this, [this] {
        raiseCustomModelRevision();
        rescan(QPointer(this), services_.downloads);
        closeCustomModelSheet();
    });
    emit customModelSheetChanged();
}

void SpeechModelsTabModel::closeCustomModelSheet()
{
    if (sheet_) {
        sheet_.reset();
        emit customModelSheetChanged();
    }
}

void SpeechModelsTabModel::forgetDiskChecks()
{
    onDisk_.clear();
}

// The ticks of a running download leave the disk checks alone; progress that changes while
// nothing downloads is a model deleted or found, which the disk is asked about again.
void SpeechModelsTabModel::followDownloadProgress()
{
    const bool isAnyDownloading = std::any_of(catalogue_.cbegin(), catalogue_.cend(), [this](const AIModel& model) {
        return services_.downloads.isDownloading(model.variant);
    });
    if (!isAnyDownloading) {
        forgetDiskChecks();
    }
    emit changed();
}

void SpeechModelsTabModel::readCatalogue()
{
    catalogue_ = AIModel::catalogModels(services_.defaults);
    recommended_ = ModelRecommendation::recommendedModel(services_.capability, useCase());
    groups_ = speechModelGroups(catalogue_, recommended_.variant);
    forgetDiskChecks();

    decltype(rows_) kept;
    for (const SpeechModelGroup& group : groups_) {
        for (const AIModel& model : group.models) {
            if (kept.contains(model.variant)) {
                continue;
            }
            auto existing = rows_.find(model.variant);
            if (existing != rows_.end() && existing->second->name() == model.name
                && existing->second->size() == model.size) {
                kept.insert(rows_.extract(existing));
                continue;
            }
            auto made = std::unique_ptr<SpeechModelRowModel, DeleteLater>(
                new SpeechModelRowModel(model,
                                        {services_.downloads, services_.transcription, services_.defaults,
                                         services_.scheduler, services_.now, services_.capability.ramGB}));
            connect(made.get(), &SpeechModelRowModel::removeRequested, this, &SpeechModelsTabModel::requestRemoval);
            kept.emplace(model.variant, std::move(made));
        }
    }
    rows_ = std::move(kept);
    emit groupsChanged();
}

void SpeechModelsTabModel::raiseCustomModelRevision()
{
    ++customModelRevision_;
    readCatalogue();
    emit changed();
}
