#pragma once

#include "Models/DictationSession.h"
#include "Models/PillPosition.h"
#include "Views/Overlays/MiniRecorderView.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class AccessibilityPermissionRequester;
class AudioRecordingService;
class DefaultsStore;
class RecorderPanelWindow;

// Owns the recorder panel and the pill in it: creates the panel when first needed, places it at
// the chosen one of nine places on its screen, shows or hides the idle pill as the settings say,
// and shows the short notice after the transcription language was switched. Settings are read
// at each use. Main thread only.
class MiniRecorderWindowController : public QObject {
    Q_OBJECT

public:
    using PillFactory = std::function<std::unique_ptr<MiniRecorderView>(MiniRecorderView::CommitHandler,
                                                                        MiniRecorderView::CancelHandler)>;

    static constexpr const char* alwaysShowIdlePillKey = "alwaysShowRecorderPill";
    static constexpr int languageFeedbackMilliseconds = 1200;

    // Over the app's defaults store and recorder, with a pill over the shared services.
    explicit MiniRecorderWindowController(QObject* parent = nullptr);
    // The collaborators outlive the controller.
    MiniRecorderWindowController(DefaultsStore& defaults, AudioRecordingService& audioRecorder, PillFactory makePill,
                                 QObject* parent = nullptr);
    ~MiniRecorderWindowController() override;

    void showIdleRecorder();
    void applyIdleVisibilityPreference();
    void applyPillPosition();
    void handleScreenParametersChanged();
    void showLanguageChangeFeedback();

    // Used by the pill's alert; none wired means "Turn On" only dismisses it.
    void setAccessibilityPermissionRequester(AccessibilityPermissionRequester* requester);

    // None until the panel is first needed, or when it could not be made.
    RecorderPanelWindow* panel() const { return panel_.get(); }
    MiniRecorderView* pill() const { return pill_.get(); }
    DictationSession& dictationSession() { return dictationSession_; }

private:
    bool alwaysShowIdlePill() const;
    PillPosition pillPosition() const;
    // Makes the panel when there is none; false when there still is none.
    bool ensurePanel();
    void setupPanel();
    void positionPanel();
    void showWithoutActivating();
    void returnToIdle();

    DefaultsStore& defaults_;
    AudioRecordingService& audioRecorder_;
    PillFactory makePill_;
    AccessibilityPermissionRequester* accessibilityPermission_ = nullptr;
    // The panel refers to the pill, so it goes first.
    std::unique_ptr<MiniRecorderView> pill_;
    std::unique_ptr<RecorderPanelWindow> panel_;
    QTimer languageFeedbackEndTask_;
    DictationSession dictationSession_;
};
