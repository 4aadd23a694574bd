#include "Views/Overlays/MiniRecorderView.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Services/AudioRecordingService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

MiniRecorderView::MiniRecorderView(CommitHandler onCommit, CancelHandler onCancel, QObject* parent)
    : MiniRecorderView(AppEnvironment::defaults(), AudioRecordingService::shared(), TranscriptionManager::shared(),
                       std::move(onCommit), std::move(onCancel), parent)
{
}

MiniRecorderView::MiniRecorderView(DefaultsStore& defaults, AudioRecordingService& audioRecorder,
                                   TranscriptionManager& transcriptionManager, CommitHandler onCommit,
                                   CancelHandler onCancel, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , audioRecorder_(audioRecorder)
    , transcriptionManager_(transcriptionManager)
    , onCommit_(std::move(onCommit))
    , onCancel_(std::move(onCancel))
{
    // A change made on another thread arrives queued, on the pill's thread.
    connect(&defaults_, &DefaultsStore::valueChanged, this, &MiniRecorderView::handleDefaultsChange);
    connect(&transcriptionManager_, &TranscriptionManager::isLoadingChanged, this,
            &MiniRecorderView::updateDisplayPhase);
    connect(&audioRecorder_, &AudioRecordingService::availableDevicesChanged, this,
            &MiniRecorderView::inputDevicesChanged);
    connect(&audioRecorder_, &AudioRecordingService::selectedDeviceIdChanged, this,
            &MiniRecorderView::inputDevicesChanged);
    connect(this, &MiniRecorderView::displayPhaseChanged, this, &MiniRecorderView::measuresChanged);
    connect(this, &MiniRecorderView::expandedChanged, this, &MiniRecorderView::measuresChanged);
    connect(this, &MiniRecorderView::statusMessageChanged, this, &MiniRecorderView::measuresChanged);
    shownPhase_ = displayPhase();
}

void MiniRecorderView::handleDefaultsChange(const QString& key)
{
    if (key == QLatin1String(SelectedModelWarmupService::selectedModelKey)) {
        emit selectedModelChanged();
        emit modelSelectionMenuChanged();
    } else if (key == CustomWhisperModelCatalog::storageKey) {
        emit modelSelectionMenuChanged();
    } else if (key == QLatin1String(HotkeySettings::recordingModeKey)) {
        emit recordingModeChanged();
    } else if (key == QLatin1String(LanguageCycleSettings::transcriptionLanguageKey)) {
        emit languageSettingsChanged();
        emit languageFeedbackNameChanged();
    } else if (key == QLatin1String(LanguageCycleSettings::recentLanguagesKey)) {
        emit languageSettingsChanged();
    }
}

void MiniRecorderView::setIsListening(bool isListening)
{
    if (isListening_ != isListening) {
        isListening_ = isListening;
        recordingStart_ = isListening ? std::optional(QDateTime::currentDateTime()) : std::nullopt;
        emit isListeningChanged();
        updateDisplayPhase();
    }
}

void MiniRecorderView::setIsProcessing(bool isProcessing)
{
    if (isProcessing_ != isProcessing) {
        isProcessing_ = isProcessing;
        emit isProcessingChanged();
        updateDisplayPhase();
    }
}

void MiniRecorderView::setStatusMessage(const QString& message)
{
    if (statusMessage_ != message) {
        statusMessage_ = message;
        emit statusMessageChanged();
    }
}

void MiniRecorderView::setIsWarmingUp(bool isWarmingUp)
{
    if (isWarmingUp_ != isWarmingUp) {
        isWarmingUp_ = isWarmingUp;
        emit isWarmingUpChanged();
        updateDisplayPhase();
    }
}

void MiniRecorderView::setLanguageFeedbackCode(const std::optional<QString>& code)
{
    if (languageFeedbackCode_ != code) {
        languageFeedbackCode_ = code;
        emit languageFeedbackNameChanged();
        updateDisplayPhase();
    }
}

void MiniRecorderView::setShowAccessibilityWarning(bool show)
{
    if (showAccessibilityWarning_ != show) {
        showAccessibilityWarning_ = show;
        emit showAccessibilityWarningChanged();
    }
}

void MiniRecorderView::setExpanded(bool expanded)
{
    if (expanded_ != expanded) {
        expanded_ = expanded;
        emit expandedChanged();
    }
}

MiniRecorderView::RecorderPhase MiniRecorderView::displayPhase() const
{
    // A language announcement hides everything else while it lasts; a model load shows as
    // warming even during a recording; processing wins over a recording not yet marked stopped.
    if (languageFeedbackCode_) {
        return RecorderPhase::languageChanged;
    }
    if (isWarmingUp_ || transcriptionManager_.isLoading()) {
        return RecorderPhase::warming;
    }
    if (isProcessing_) {
        return RecorderPhase::processing;
    }
    if (isListening_) {
        return RecorderPhase::recording;
    }
    return RecorderPhase::idle;
}

void MiniRecorderView::updateDisplayPhase()
{
    const RecorderPhase phase = displayPhase();
    if (phase != shownPhase_) {
        shownPhase_ = phase;
        emit displayPhaseChanged();
    }
}

QString MiniRecorderView::selectedModel() const
{
    return defaults_.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey)).value_or(QString());
}

int MiniRecorderView::recordingMode() const
{
    return static_cast<int>(defaults_.integerValue(QString::fromLatin1(HotkeySettings::recordingModeKey)));
}

bool MiniRecorderView::hasShownAccessibilityWarning() const
{
    return defaults_.boolValue(QString::fromLatin1(hasShownAccessibilityWarningKey));
}

void MiniRecorderView::setHasShownAccessibilityWarning(bool shown)
{
    defaults_.setValue(QString::fromLatin1(hasShownAccessibilityWarningKey), shown);
}

QString MiniRecorderView::transcriptionLanguage() const
{
    return LanguageCycleSettings::activeLanguage(defaults_);
}

QString MiniRecorderView::recentLanguagesString() const
{
    return defaults_.stringValue(QString::fromLatin1(LanguageCycleSettings::recentLanguagesKey)).value_or(QString());
}

void MiniRecorderView::setRecentLanguagesString(const QString& codes)
{
    defaults_.setValue(QString::fromLatin1(LanguageCycleSettings::recentLanguagesKey), codes);
}
