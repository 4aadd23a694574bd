#include "Controllers/MiniRecorderWindowController.h"

#include "Constants/AppSignals.h"
#include "Controllers/AccessibilityPermissionRequester.h"
#include "Controllers/RecorderPanelPlacement.h"
#include "Models/DictationRecord.h"
#include "Models/LanguageCycleSettings.h"
#include "Services/AudioRecordingService.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/RecorderPanelWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

MiniRecorderWindowController::MiniRecorderWindowController(QObject* parent)
    : MiniRecorderWindowController(
        AppEnvironment::defaults(), AudioRecordingService::shared(),
        [](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
            return std::make_unique<MiniRecorderView>(std::move(onCommit), std::move(onCancel));
        },
        parent)
{
}

MiniRecorderWindowController::MiniRecorderWindowController(DefaultsStore& defaults,
                                                           AudioRecordingService& audioRecorder, PillFactory makePill,
                                                           QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , audioRecorder_(audioRecorder)
    , makePill_(std::move(makePill))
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
    // The commit itself is the dictation half of the controller; until it is wired a finished
    // dictation ends the session like a cancelled one.
    auto finish = [self] {
        if (self) {
            self->returnToIdle();
        }
    };
    pill_ = makePill_(
        [finish](const QString&, const std::optional<QString>&, const std::optional<DictationRecord>&) { finish(); },
        finish);
    auto panel = std::make_unique<RecorderPanelWindow>(*pill_);
    if (!panel->isReady()) {
        return;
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

void MiniRecorderWindowController::returnToIdle()
{
    dictationSession_.end();
    languageFeedbackEndTask_.stop();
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
