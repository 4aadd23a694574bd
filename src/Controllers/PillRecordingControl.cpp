#include "Controllers/PillRecordingControl.h"

#include "Constants/AppSignals.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Services/AudioRecordingService.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Services/RawInputSource.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/AppLogger.h"
#include "Views/Overlays/MiniRecorderView.h"
#include "Services/Dictation/SpeechModelAvailability.h"

#include <chrono>
#include <qcoro/qcorotimer.h>

namespace {

const QString transcribing = QStringLiteral("Transcribing...");
const QString stopping = QStringLiteral("Stopping transcription...");

void debugLog(const QString& message)
{
    AppLogger::debug(message, AppLogger::transcription());
}

PillRecordingControl::Collaborators withDefaults(PillRecordingControl::Collaborators collaborators)
{
    if (!collaborators.isTrusted) {
        collaborators.isTrusted = [] { return AccessibilityStatus::isTrusted(); };
    }
    if (!collaborators.prepareWebApp) {
        collaborators.prepareWebApp = [](std::optional<qint64> processIdentifier,
                                         const std::optional<QString>& bundleIdentifier) {
            WebAppAccessibility::shared().prepare(processIdentifier, bundleIdentifier);
        };
    }
    return collaborators;
}

}

PillRecordingControl::PillRecordingControl(MiniRecorderView& pill, DefaultsStore& defaults, RawInputSource* escapeKeys,
                                           Pipeline pipeline, Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , pill_(pill)
    , defaults_(defaults)
    , escapeKeys_(escapeKeys)
    , pipeline_(std::move(pipeline))
    , collaborators_(withDefaults(std::move(collaborators)))
    , fieldReading_(pill, defaults, collaborators_.readers)
{
}

void PillRecordingControl::connectRequests(AppSignals& appSignals)
{
    connect(&appSignals, &AppSignals::recordingStartRequested, this, &PillRecordingControl::handleStartRequest);
    connect(&appSignals, &AppSignals::recordingStopRequested, this, &PillRecordingControl::stopAndTranscribe);
    connect(&appSignals, &AppSignals::recordingCancelRequested, this, &PillRecordingControl::cancelRecording);
    connect(&appSignals, &AppSignals::recordingLanguageChanged, this, [this](const std::optional<QString>& language) {
        pill_.setLanguageFeedbackCode(language ? language : std::optional(pill_.transcriptionLanguage()));
    });
    connect(&appSignals, &AppSignals::recordingLanguageFeedbackEnded, this,
            [this] { pill_.setLanguageFeedbackCode(std::nullopt); });
    connect(&appSignals, &AppSignals::recordingRefinementFallback, this, [this](const QString& message) {
        pill_.setIsListening(false);
        pill_.setIsProcessing(true);
        pill_.setStatusMessage(message);
    });
    connect(&appSignals, &AppSignals::recordingRefinementFallbackEnded, this, [this] {
        pill_.setIsProcessing(false);
        pill_.setStatusMessage(transcribing);
    });
}

void PillRecordingControl::handleStartRequest(const std::optional<DictationTarget>& target)
{
    pill_.target = target;
    pill_.targetApplicationBundleIdentifier = target ? target->bundleIdentifier : std::nullopt;
    startRecording();
}

bool PillRecordingControl::isRecording() const
{
    return pill_.isListening() || pill_.audioRecorder()->isRecording();
}

bool PillRecordingControl::isBusy() const
{
    return pill_.isProcessing() || pill_.isWarmingUp() || pill_.transcriptionManager().isLoading();
}

void PillRecordingControl::startRecording()
{
    if (pill_.isProcessing()) {
        debugLog(QStringLiteral("Already processing, ignoring start request"));
        return;
    }
    if (pill_.isListening()) {
        debugLog(QStringLiteral("Already listening, ignoring duplicate start request"));
        return;
    }
    if (!collaborators_.isTrusted() && !pill_.hasShownAccessibilityWarning()) {
        pill_.setHasShownAccessibilityWarning(true);
        pill_.setShowAccessibilityWarning(true);
    }
    const QString model = pill_.selectedModel();
    if (model.isEmpty()) {
        debugLog(QStringLiteral("No model selected - showing error"));
        refuse(QStringLiteral("No model selected"), refusalMilliseconds);
        return;
    }
    if (collaborators_.models && !collaborators_.models->isModelDownloaded(model)) {
        debugLog(QStringLiteral("Model not downloaded - showing error"));
        refuse(QStringLiteral("Model not downloaded"), refusalMilliseconds);
        return;
    }
    pill_.cancelCommit = false;
    pill_.writingContext.reset();
    pill_.sessionTranscriptionLanguage = pill_.transcriptionLanguage();
    stopInFlight_ = false;
    debugLog(QStringLiteral("Starting recording..."));

    pill_.audioRecorder()->startRecording();
    pill_.setIsListening(true);
    pill_.learningSurface.reset();
    pill_.learningBlocked = false;
    if (const std::optional<DictationTarget> target = pill_.target) {
        std::optional<qint64> processIdentifier;
        if (target->processIdentifier) {
            processIdentifier = *target->processIdentifier;
        }
        collaborators_.prepareWebApp(processIdentifier, target->bundleIdentifier);
        fieldReading_.start(*target);
    }
}

void PillRecordingControl::handleHotkeyTrigger()
{
    if (pill_.isListening()) {
        stopAndTranscribe();
    } else {
        startRecording();
    }
}

QCoro::Task<> PillRecordingControl::refuse(QString message, int milliseconds)
{
    pill_.setIsProcessing(true);
    pill_.setStatusMessage(message);
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
    pill_.setIsProcessing(false);
    if (pill_.onCancel()) {
        pill_.onCancel()();
    }
}

void PillRecordingControl::stopAndTranscribe()
{
    debugLog(QStringLiteral("stopAndTranscribe called"));
    if (stopInFlight_ || !isRecording()) {
        debugLog(QStringLiteral("Not listening, ignoring duplicate stop request"));
        return;
    }
    if (pill_.selectedModel().isEmpty()) {
        debugLog(QStringLiteral("No model selected - cannot transcribe"));
        noticeNoModel();
        return;
    }
    finishCapture(false, transcribing);
}

QCoro::Task<> PillRecordingControl::noticeNoModel()
{
    stopInFlight_ = true;
    // The microphone must not go on recording behind the notice.
    co_await pill_.audioRecorder()->stopRecording(true);
    pill_.setIsListening(false);
    pill_.setIsProcessing(false);
    pill_.setStatusMessage(QStringLiteral("No transcription model selected. Open Models to download one."));
    co_await QCoro::sleepFor(std::chrono::milliseconds(noModelNoticeMilliseconds));
    stopInFlight_ = false;
    if (pill_.onCancel()) {
        pill_.onCancel()();
    }
}

QCoro::Task<> PillRecordingControl::finishCapture(bool discardOutput, QString statusMessage)
{
    stopInFlight_ = true;
    const std::optional<QString> file = co_await pill_.audioRecorder()->stopRecording(discardOutput);
    if (discardOutput) {
        pill_.setIsListening(false);
        pill_.setIsProcessing(false);
        pill_.setStatusMessage(transcribing);
        stopInFlight_ = false;
        if (pill_.onCancel()) {
            pill_.onCancel()();
        }
        co_return;
    }
    debugLog(QStringLiteral("Recording stop completed"));
    if (!file) {
        debugLog(QStringLiteral("No recording URL, cancelling"));
        pill_.setIsListening(false);
        stopInFlight_ = false;
        if (pill_.onCancel()) {
            pill_.onCancel()();
        }
        co_return;
    }
    pill_.setIsListening(false);
    pill_.setIsProcessing(true);
    // Escape may have come while the capture was stopping.
    pill_.setStatusMessage(pill_.cancelCommit ? stopping : statusMessage);
    if (pipeline_) {
        co_await pipeline_(*file);
    }
    stopInFlight_ = false;
}

void PillRecordingControl::cancelRecording()
{
    pill_.cancelCommit = true;
    pill_.writingContext.reset();
    if (stopInFlight_) {
        pill_.setStatusMessage(stopping);
    } else if (isRecording()) {
        finishCapture(true, transcribing);
    } else if (isBusy()) {
        pill_.setStatusMessage(stopping);
    } else {
        pill_.setIsProcessing(false);
        if (pill_.onCancel()) {
            pill_.onCancel()();
        }
    }
}

void PillRecordingControl::handleEscape()
{
    if (!pill_.isListening() && !isBusy() && !stopInFlight_) {
        return;
    }
    debugLog(QStringLiteral("Escape pressed - cancelling immediate commit"));
    pill_.cancelCommit = true;
    if (!pill_.isListening() || stopInFlight_) {
        pill_.setStatusMessage(stopping);
        return;
    }
    finishCapture(false, stopping);
}

void PillRecordingControl::watchEscape(const RawInputEvent& event)
{
    if (event.kind == RawInputEvent::Kind::keyPress
        && escapeKeys_->keycodeForKeyName(QStringLiteral("ESC")) == event.detail) {
        handleEscape();
    }
}

void PillRecordingControl::appeared()
{
    preloadModel(pill_.selectedModel());
    pill_.audioRecorder()->fetchAvailableDevices();
    if (escapeKeys_ && !escapeWatch_) {
        // The one watcher of Escape: it sees the key in Tarvik's own windows too, and never swallows it.
        escapeWatch_ = connect(escapeKeys_, &RawInputSource::rawInput, this, &PillRecordingControl::watchEscape);
    }
}

void PillRecordingControl::disappeared()
{
    if (escapeWatch_) {
        disconnect(escapeWatch_);
        escapeWatch_ = {};
    }
    pill_.audioRecorder()->stopSessionIfIdle();
}

QCoro::Task<> PillRecordingControl::preloadModel(QString variant)
{
    if (variant.isEmpty()) {
        debugLog(QStringLiteral("No model selected - skipping initialization"));
        co_return;
    }
    debugLog(QStringLiteral("Initializing WhisperService with model: ") + variant);
    try {
        co_await pill_.transcriptionManager().loadModel(variant);
        debugLog(QStringLiteral("Model preloaded successfully"));
    } catch (const std::exception& error) {
        debugLog(QStringLiteral("Model preload failed: ") + QString::fromUtf8(error.what()));
    }
}
