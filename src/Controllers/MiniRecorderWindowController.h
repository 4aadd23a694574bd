#pragma once

#include "Controllers/DictationDesktop.h"
#include "Models/DictationSession.h"
#include "Models/PillPosition.h"
#include "Views/Overlays/MiniRecorderView.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class AccessibilityPermissionRequester;
class AudioRecordingService;
class DefaultsStore;
class RecorderPanelWindow;
class WritingDraftCompanion;

// Owns the recorder panel and the pill in it: creates the panel when first needed, places it at
// the chosen one of nine places on its screen, shows or hides the idle pill as the settings say,
// and shows the short notice after the transcription language was switched.
//
// Every dictation starts and ends here: `startRecording` keeps the app and the text field in
// front and asks the pill to record; the pill's commit puts the finished text back into that
// field, by writing it there directly when the user moved elsewhere or by bringing the app back
// and pasting, and the text stays on the clipboard whatever happens. Settings are read at each
// use. Main thread only; the commit waits for the desktop without blocking it.
class MiniRecorderWindowController : public QObject {
    Q_OBJECT

public:
    using PillFactory = std::function<std::unique_ptr<MiniRecorderView>(MiniRecorderView::CommitHandler,
                                                                        MiniRecorderView::CancelHandler)>;

    static constexpr const char* alwaysShowIdlePillKey = "alwaysShowRecorderPill";
    static constexpr int languageFeedbackMilliseconds = 1200;
    static constexpr int refinementFallbackMilliseconds = 3000;
    // Shown in the pill when another app held the clipboard as the target app pasted.
    static constexpr const char* clipboardTakenNotice =
        "Another app took the clipboard before Tarvik could paste. Your dictation is in History.";
    static constexpr int targetChecks = 12;
    static constexpr int targetCheckMilliseconds = 100;

    // Over the app's defaults store and recorder and the real desktop, with a pill over the
    // shared services.
    explicit MiniRecorderWindowController(QObject* parent = nullptr);
    // The collaborators outlive the controller.
    MiniRecorderWindowController(DefaultsStore& defaults, AudioRecordingService& audioRecorder, PillFactory makePill,
                                 DictationDesktop desktop = DictationDesktop::standard(), QObject* parent = nullptr);
    ~MiniRecorderWindowController() override;

    // Begins a dictation for the app in front; does nothing while one is in progress. Whether a
    // dictation began.
    bool startRecording();
    void stopRecording();
    void cancelRecording();

    void showIdleRecorder();
    void applyIdleVisibilityPreference();
    void applyPillPosition();
    void handleScreenParametersChanged();
    void showLanguageChangeFeedback();

    // Used by the pill's alert; none wired means "Turn On" only dismisses it.
    void setAccessibilityPermissionRequester(AccessibilityPermissionRequester* requester);
    // Told when a dictation starts and ends; none until the companion is wired.
    void setWritingCompanion(WritingDraftCompanion* companion);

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
    void tellDictationStarted();
    void tellDictationEnded();

    // The commit
    // Its own copy of the field, since the future's result may be moved out by whoever awaits it.
    struct FieldCapture {
        QFuture<void> finished;
        std::shared_ptr<DictationDesktop::FieldPointer> field;
    };
    void handleCommit(const QString& text, const std::optional<QString>& refinementFallbackMessage,
                      const std::optional<DictationRecord>& record);
    QCoro::Task<> commit(QString text, std::optional<QString> refinementFallbackMessage,
                         std::optional<DictationRecord> record, std::optional<qint64> processIdentifier,
                         std::optional<FieldCapture> capture);
    // The route for a field that kept the focus, or none was captured.
    QCoro::Task<> pasteIntoTarget(QString text, std::optional<QString> refinementFallbackMessage,
                                  std::optional<DictationRecord> record, std::optional<qint64> processIdentifier);
    // True once the target app is in front: at once while the window the dictation started in is
    // still the active one, else after asking for that window and checking up to `targetChecks`
    // times, `targetCheckMilliseconds` apart.
    QCoro::Task<bool> focusCapturedTargetApplication();
    // Shows the rewrite's fallback notice, or the notice of a dictation that could not be
    // pasted, for a while before returning to idle; without either it returns to idle at once.
    void finishCommit(const std::optional<QString>& refinementFallbackMessage, bool rawTranscriptWasPasted,
                      const std::optional<QString>& unpastedNotice = std::nullopt);
    // Follows the corrections of a dictation that went into the app, or reports it unfollowed
    // when there is no record or no process to follow.
    void followDelivered(const std::optional<DictationRecord>& record, std::optional<qint64> processIdentifier);
    void reportUnfollowed(const char* warning);

    DefaultsStore& defaults_;
    AudioRecordingService& audioRecorder_;
    PillFactory makePill_;
    DictationDesktop desktop_;
    AccessibilityPermissionRequester* accessibilityPermission_ = nullptr;
    WritingDraftCompanion* companion_ = nullptr;
    // The panel refers to the pill, so it goes first.
    std::unique_ptr<MiniRecorderView> pill_;
    std::unique_ptr<RecorderPanelWindow> panel_;
    QTimer languageFeedbackEndTask_;
    QTimer refinementFallbackEndTask_;
    DictationSession dictationSession_;
    // The app in front when the dictation started, and its field as the capture finds it.
    std::optional<DictationDesktop::App> lastActiveApp_;
    std::optional<FieldCapture> dictationField_;
};
