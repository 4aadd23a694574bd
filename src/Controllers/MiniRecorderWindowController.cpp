#include "Controllers/MiniRecorderWindowController.h"

#include "Controllers/WritingDraftCompanion.h"
#include "Constants/AppSignals.h"
#include "Controllers/AccessibilityPermissionRequester.h"
#include "Controllers/RecorderPanelPlacement.h"
#include "Controllers/RecorderPill.h"
#include "Models/ActiveApplicationContext.h"
#include "Models/DictationRecord.h"
#include "Models/LanguageCycleSettings.h"
#include "Services/AudioRecordingService.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/StandardOutput.h"
#include "Controllers/PillRecordingControl.h"
#include "Views/Overlays/RecorderPanelWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

namespace {

const char* const noPermissionWarning = "Accessibility is disabled. Copied transcription; auto-paste is unavailable.";
const char* const targetNotRestoredWarning = "Could not restore the dictation target. Text remains on the clipboard.";
const char* const pasteNotDoneWarning = "Target focus changed before auto-paste. Text remains on the clipboard.";
const char* const clipboardTakenWarning =
    "Another app took the clipboard before the target app pasted the dictation. The text is in History.";
const char* const notAskedWarning = "The target app did not ask for the dictation after the paste keys.";
const char* const unconfirmedNote = "Another app took the clipboard with the dictation before the target app asked "
                                    "for it; whether the target pasted it shows only in the field.";
const char* const keysNotSentWarning = "The paste keys could not be sent. Text remains on the clipboard.";
const char* const fieldNotFocusedWarning =
    "The field dictation started in could not get focus again. Text remains on the clipboard.";

bool isForTerminal(const std::optional<DictationRecord>& record)
{
    return record && record->scope.surface == InterfaceSurface::terminal;
}

}

MiniRecorderWindowController::MiniRecorderWindowController(QObject* parent)
    : MiniRecorderWindowController(AppEnvironment::defaults(), AudioRecordingService::shared(), &makeRecorderPill,
                                   DictationDesktop::standard(), parent)
{
}

MiniRecorderWindowController::MiniRecorderWindowController(DefaultsStore& defaults,
                                                           AudioRecordingService& audioRecorder, PillFactory makePill,
                                                           DictationDesktop desktop, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , audioRecorder_(audioRecorder)
    , makePill_(std::move(makePill))
    , desktop_(std::move(desktop))
{
    languageFeedbackEndTask_.setSingleShot(true);
    // A coarse timer may fire a little early, and the notice must stay its full time.
    languageFeedbackEndTask_.setTimerType(Qt::PreciseTimer);
    languageFeedbackEndTask_.setInterval(languageFeedbackMilliseconds);
    connect(&languageFeedbackEndTask_, &QTimer::timeout, this, [this] {
        // A dictation that started meanwhile already ended the notice.
        if (dictationSession_.isActive()) {
            return;
        }
        emit AppSignals::shared().recordingLanguageFeedbackEnded();
        returnToIdle();
    });
    refinementFallbackEndTask_.setSingleShot(true);
    refinementFallbackEndTask_.setTimerType(Qt::PreciseTimer);
    refinementFallbackEndTask_.setInterval(refinementFallbackMilliseconds);
    connect(&refinementFallbackEndTask_, &QTimer::timeout, this, [this] {
        emit AppSignals::shared().recordingRefinementFallbackEnded();
        returnToIdle();
    });
}

MiniRecorderWindowController::~MiniRecorderWindowController() = default;

bool MiniRecorderWindowController::alwaysShowIdlePill() const
{
    return defaults_.boolValue(QString::fromLatin1(alwaysShowIdlePillKey));
}

PillPosition MiniRecorderWindowController::pillPosition() const
{
    return storedPillPosition(defaults_);
}

void MiniRecorderWindowController::setAccessibilityPermissionRequester(AccessibilityPermissionRequester* requester)
{
    accessibilityPermission_ = requester;
}

void MiniRecorderWindowController::setWritingCompanion(WritingDraftCompanion* companion)
{
    companion_ = companion;
}

bool MiniRecorderWindowController::ensurePanel()
{
    if (!panel_) {
        setupPanel();
    }
    return panel_ != nullptr;
}

void MiniRecorderWindowController::setupPanel()
{
    const QPointer<MiniRecorderWindowController> self(this);
    pill_ = makePill_(
        [self](const QString& text, const std::optional<QString>& refinementFallbackMessage,
               const std::optional<DictationRecord>& record) {
            if (self) {
                self->handleCommit(text, refinementFallbackMessage, record);
            }
        },
        [self] {
            if (self) {
                self->returnToIdle();
            }
        });
    auto panel = std::make_unique<RecorderPanelWindow>(*pill_);
    if (!panel->isReady()) {
        return;
    }
    if (auto* control = pill_->findChild<PillRecordingControl*>()) {
        connect(panel.get(), &RecorderPanelWindow::dotClicked, control, &PillRecordingControl::handleHotkeyTrigger);
        // The pill watches Escape and readies the speech model only while it is on screen.
        connect(panel->window(), &QWindow::visibleChanged, control, [control](bool isVisible) {
            if (isVisible) {
                control->appeared();
            } else {
                control->disappeared();
            }
        });
    }
    connect(panel.get(), &RecorderPanelWindow::accessibilityTurnOnRequested, this, [this] {
        if (accessibilityPermission_) {
            accessibilityPermission_->requestAccessibilityPermission(true);
        }
    });
    panel_ = std::move(panel);
}

void MiniRecorderWindowController::positionPanel()
{
    if (!panel_) {
        return;
    }
    QScreen* screen = panel_->screen() ? panel_->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QPoint origin =
        RecorderPanelPlacement::origin(screen->availableGeometry(), panel_->frameSize(), pillPosition());
    if (origin != panel_->frameOrigin()) {
        panel_->setFrameOrigin(origin);
    }
}

void MiniRecorderWindowController::showWithoutActivating()
{
    if (!panel_->isVisible()) {
        panel_->orderFrontRegardless();
    }
}

void MiniRecorderWindowController::showIdleRecorder()
{
    if (!ensurePanel()) {
        return;
    }
    positionPanel();
    panel_->setIgnoresMouseEvents(true);
    if (alwaysShowIdlePill()) {
        showWithoutActivating();
    }
}

void MiniRecorderWindowController::applyIdleVisibilityPreference()
{
    if (!ensurePanel()) {
        return;
    }
    if (alwaysShowIdlePill()) {
        positionPanel();
        panel_->setIgnoresMouseEvents(true);
        showWithoutActivating();
    } else if (panel_->ignoresMouseEvents()) {
        // Only an idle panel or one showing a notice; a dictation keeps its pill.
        panel_->orderOut();
    }
}

void MiniRecorderWindowController::applyPillPosition()
{
    if (!ensurePanel() || audioRecorder_.isRecording()) {
        return;
    }
    if (panel_->isVisible()) {
        positionPanel();
    }
}

void MiniRecorderWindowController::handleScreenParametersChanged()
{
    if (!audioRecorder_.isRecording()) {
        positionPanel();
    }
}

void MiniRecorderWindowController::showLanguageChangeFeedback()
{
    if (!ensurePanel()) {
        return;
    }
    positionPanel();
    panel_->setIgnoresMouseEvents(true);
    panel_->orderFrontRegardless();
    emit AppSignals::shared().recordingLanguageChanged(
        defaults_.stringValue(QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey)));
    languageFeedbackEndTask_.start();
}

bool MiniRecorderWindowController::startRecording()
{
    const std::optional<DictationDesktop::App> front = desktop_.frontApp();
    const std::optional<qint32> processIdentifier =
        front ? std::optional<qint32>(qint32(front->processIdentifier)) : std::nullopt;
    if (!dictationSession_.begin(front ? front->bundleIdentifier : std::nullopt, processIdentifier)) {
        return false;
    }
    lastActiveApp_ = front;
    dictationField_.reset();
    if (front) {
        // Runs while the user speaks; the commit waits for it.
        auto field = std::make_shared<DictationDesktop::FieldPointer>();
        QFuture<void> finished = QtConcurrent::run([capture = desktop_.captureField, process = front->processIdentifier,
                                                    field] { *field = capture(process); });
        dictationField_ = FieldCapture {std::move(finished), std::move(field)};
    }
    ActiveApplicationContext::record(front ? front->bundleIdentifier : std::nullopt,
                                     front ? desktop_.applicationName(front->processIdentifier) : std::nullopt,
                                     defaults_);
    tellDictationStarted();
    languageFeedbackEndTask_.stop();
    refinementFallbackEndTask_.stop();
    emit AppSignals::shared().recordingLanguageFeedbackEnded();

    if (!ensurePanel()) {
        dictationSession_.end();
        tellDictationEnded();
        return false;
    }
    positionPanel();
    panel_->setIgnoresMouseEvents(false);
    if (!panel_->isVisible()) {
        StandardOutput::writeLine(QStringLiteral("Showing Mini Recorder Panel"));
        panel_->orderFrontRegardless();
    }
    if (const std::optional<DictationTarget> target = dictationSession_.target()) {
        emit AppSignals::shared().recordingStartRequested(target);
    }
    return true;
}

void MiniRecorderWindowController::stopRecording()
{
    emit AppSignals::shared().recordingStopRequested();
}

void MiniRecorderWindowController::cancelRecording()
{
    emit AppSignals::shared().recordingCancelRequested();
}

void MiniRecorderWindowController::tellDictationStarted()
{
    desktop_.correctionDictationStarted();
    if (StyleCheckScheduling* style = desktop_.styleLearning()) {
        style->dictationStarted();
    }
    if (companion_) {
        companion_->dictationStarted();
    }
    if (DictationKnowledgeIntake* knowledge = desktop_.knowledgeLearning()) {
        knowledge->dictationStarted();
    }
}

void MiniRecorderWindowController::tellDictationEnded()
{
    if (StyleCheckScheduling* style = desktop_.styleLearning()) {
        style->dictationEnded();
    }
    desktop_.correctionDictationEnded();
    if (companion_) {
        companion_->dictationEnded();
    }
    if (DictationKnowledgeIntake* knowledge = desktop_.knowledgeLearning()) {
        knowledge->dictationEnded();
    }
}

void MiniRecorderWindowController::handleCommit(const QString& text,
                                                const std::optional<QString>& refinementFallbackMessage,
                                                const std::optional<DictationRecord>& record)
{
    const std::optional<qint64> processIdentifier =
        lastActiveApp_ ? std::optional(lastActiveApp_->processIdentifier) : std::nullopt;
    commit(text, refinementFallbackMessage, record, processIdentifier, dictationField_);
}

void MiniRecorderWindowController::followDelivered(const std::optional<DictationRecord>& record,
                                                   std::optional<qint64> processIdentifier)
{
    if (record && processIdentifier) {
        desktop_.follow(*record, *processIdentifier);
    } else {
        reportUnfollowed(nullptr);
    }
}

void MiniRecorderWindowController::reportUnfollowed(const char* warning)
{
    if (warning) {
        AppLogger::warning(QString::fromUtf8(warning), AppLogger::permissions());
    }
    desktop_.deliveredUnfollowed();
}

QCoro::Task<> MiniRecorderWindowController::commit(QString text, std::optional<QString> refinementFallbackMessage,
                                                   std::optional<DictationRecord> record,
                                                   std::optional<qint64> processIdentifier,
                                                   std::optional<FieldCapture> capture)
{
    const QPointer<MiniRecorderWindowController> self(this);
    // First, so that no route can lose the text; the paste puts it there again, since another
    // app may take the clipboard while the field is sought.
    desktop_.copy(text);
    if (!desktop_.isTrusted()) {
        reportUnfollowed(noPermissionWarning);
        desktop_.requestAccessibilityPermission(false);
        finishCommit(refinementFallbackMessage, false);
        co_return;
    }
    DictationDesktop::FieldPointer field;
    if (capture) {
        co_await capture->finished;
        if (!self) {
            co_return;
        }
        field = *capture->field;
    }
    bool keptFocus = false;
    if (field) {
        const std::optional<DictationDesktop::App> front = desktop_.frontApp();
        if (front && front->processIdentifier == field->processIdentifier()) {
            // Named, not a temporary of the co_await: GCC 12 may destroy such a temporary twice.
            QFuture<FieldFocus> focusTest = QtConcurrent::run([field] { return field->focusState(); });
            const FieldFocus focus = co_await focusTest;
            if (!self) {
                co_return;
            }
            // An app too busy to say where its focus is has the field's window in front: paste
            // there, as a user who never moved expects, rather than write into a field that is
            // likely just as slow to answer.
            keptFocus = focus != FieldFocus::elsewhere;
            if (focus == FieldFocus::unanswered) {
                AppLogger::info(QStringLiteral("The app in front did not say in time where its focus is; pasting there"),
                                AppLogger::permissions());
            }
        }
    }
    if (field && !keptFocus) {
        // The user moved on: write into the field the dictation started in, where it is.
        QFuture<WritingInsertionResult> insertion =
            QtConcurrent::run([field, text] { return field->attemptInsertion(text); });
        const WritingInsertionResult result = co_await insertion;
        if (!self) {
            co_return;
        }
        switch (result) {
        case WritingInsertionResult::inserted:
            followDelivered(record, field->processIdentifier());
            finishCommit(refinementFallbackMessage, true);
            co_return;
        case WritingInsertionResult::submitted:
        case WritingInsertionResult::uncertain:
            reportUnfollowed(nullptr);
            finishCommit(refinementFallbackMessage, false);
            co_return;
        case WritingInsertionResult::notAttempted: break;
        }
        bool isBack = co_await focusCapturedTargetApplication();
        if (self && isBack) {
            QFuture<bool> refocus = QtConcurrent::run([field] { return field->focus(); });
            isBack = co_await refocus;
        }
        if (!self) {
            co_return;
        }
        if (!isBack) {
            reportUnfollowed(fieldNotFocusedWarning);
            finishCommit(refinementFallbackMessage, false);
            co_return;
        }
    }
    co_await pasteIntoTarget(std::move(text), std::move(refinementFallbackMessage), std::move(record),
                             processIdentifier);
}

QCoro::Task<> MiniRecorderWindowController::pasteIntoTarget(QString text,
                                                            std::optional<QString> refinementFallbackMessage,
                                                            std::optional<DictationRecord> record,
                                                            std::optional<qint64> processIdentifier)
{
    const QPointer<MiniRecorderWindowController> self(this);
    const bool isBack = co_await focusCapturedTargetApplication();
    if (!self) {
        co_return;
    }
    if (!isBack) {
        reportUnfollowed(targetNotRestoredWarning);
        finishCommit(refinementFallbackMessage, false);
        co_return;
    }
    const std::optional<QString>& target = dictationSession_.targetApplicationBundleIdentifier();
    const std::optional<DictationDesktop::App> front = desktop_.frontApp();
    if (!target || !front || front->bundleIdentifier != target) {
        reportUnfollowed(pasteNotDoneWarning);
        finishCommit(refinementFallbackMessage, false);
        co_return;
    }
    // A busy app may ask for the text only after the paste gave up waiting: the text went in.
    auto pastedLate = [self, record, processIdentifier] {
        if (self && record && processIdentifier) {
            self->desktop_.follow(*record, *processIdentifier);
        }
    };
    const PasteOutcome outcome = co_await desktop_.paste(text, isForTerminal(record), pastedLate);
    if (!self) {
        co_return;
    }
    switch (outcome) {
    case PasteOutcome::pasted:
        followDelivered(record, processIdentifier);
        finishCommit(refinementFallbackMessage, true);
        co_return;
    case PasteOutcome::unconfirmed:
        // Neither pasted nor taken as far as Tarvik can see: following anchors only where the
        // field shows the dictation, and the clipboard holds the text either way.
        AppLogger::info(QString::fromUtf8(unconfirmedNote), AppLogger::permissions());
        followDelivered(record, processIdentifier);
        finishCommit(refinementFallbackMessage, false);
        co_return;
    case PasteOutcome::clipboardTaken:
        // The target pasted another app's text, if anything: the user must know the dictation
        // did not go in, and where it is.
        reportUnfollowed(clipboardTakenWarning);
        finishCommit(refinementFallbackMessage, false, QString::fromUtf8(clipboardTakenNotice));
        co_return;
    case PasteOutcome::notAsked: reportUnfollowed(notAskedWarning); break;
    case PasteOutcome::keysNotPosted: reportUnfollowed(keysNotSentWarning); break;
    }
    finishCommit(refinementFallbackMessage, false);
}

QCoro::Task<bool> MiniRecorderWindowController::focusCapturedTargetApplication()
{
    const std::optional<QString> target = dictationSession_.targetApplicationBundleIdentifier();
    if (!lastActiveApp_ || !target) {
        co_return false;
    }
    // The window the dictation started in, still active, is the usual case: asking the window
    // manager again would only cost a round trip through it before the paste.
    if (const std::optional<DictationDesktop::App> front = desktop_.frontApp();
        front && front->bundleIdentifier == target && front->window != 0 && front->window == lastActiveApp_->window) {
        co_return true;
    }
    const QPointer<MiniRecorderWindowController> self(this);
    QFuture<bool> activation =
        QtConcurrent::run([activate = desktop_.activate, app = *lastActiveApp_] { return activate(app); });
    co_await activation;
    for (int check = 0; check < targetChecks; ++check) {
        if (!self) {
            co_return false;
        }
        const std::optional<DictationDesktop::App> front = desktop_.frontApp();
        if (front && front->bundleIdentifier == target) {
            co_return true;
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(targetCheckMilliseconds));
    }
    co_return false;
}

void MiniRecorderWindowController::finishCommit(const std::optional<QString>& refinementFallbackMessage,
                                                bool rawTranscriptWasPasted,
                                                const std::optional<QString>& unpastedNotice)
{
    if ((!refinementFallbackMessage && !unpastedNotice) || !panel_) {
        returnToIdle();
        return;
    }
    const QString outcome = unpastedNotice ? *unpastedNotice
        : rawTranscriptWasPasted           ? QStringLiteral("Raw transcript pasted.")
                                           : QStringLiteral("Raw transcript copied to the clipboard.");
    panel_->setIgnoresMouseEvents(true);
    panel_->orderFrontRegardless();
    emit AppSignals::shared().recordingRefinementFallback(
        refinementFallbackMessage ? *refinementFallbackMessage + QLatin1Char(' ') + outcome : outcome);
    // The session stays active until the notice ends, so no new dictation starts under it.
    refinementFallbackEndTask_.start();
}

void MiniRecorderWindowController::returnToIdle()
{
    dictationSession_.end();
    // A capture still running is let go; nothing waits for it any more.
    dictationField_.reset();
    tellDictationEnded();
    languageFeedbackEndTask_.stop();
    refinementFallbackEndTask_.stop();
    if (!panel_) {
        return;
    }
    panel_->setIgnoresMouseEvents(true);
    if (alwaysShowIdlePill()) {
        positionPanel();
    } else {
        panel_->orderOut();
    }
}
