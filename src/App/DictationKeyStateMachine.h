#pragma once

#include "App/DictationKeyTaps.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class DefaultsStore;
class DictationRecorderControl;
class WritingDraftCompanion;

// Turns presses and releases of the dictation key into requests: start, stop or cancel a
// dictation, switch the transcription language, or ask the writing companion for a draft.
//
//     machine.keyChanged(true, event.stamp);      // each change of the dictation key
//     machine.otherKeyPressed(event.stamp);        // any other non-modifier key going down
//     machine.advanceTo(now);                      // when nextDeadline() has come
//
// Pure and clock-free: every window is measured on the stamps the events carry, and the timers
// are deadlines on that same clock, so a busy main thread does not stretch a double tap. Before an
// event is handled, the timers due strictly before its stamp run; an event stamped at a deadline
// still counts as inside the window. The mode, key and languages are read from the store at each
// event, never cached. Without a recorder the requests are dropped; without a companion, quick
// taps are not counted. Main thread only.
class DictationKeyStateMachine {
public:
    using Instant = DictationKeyTaps::Instant;

    static constexpr std::chrono::milliseconds duplicateWindow {50};
    static constexpr std::chrono::milliseconds languageCycleDoublePressInterval {280};
    static constexpr std::chrono::milliseconds tapAwareHoldDelay {250};

    DictationKeyStateMachine(DefaultsStore& defaults, std::function<bool()> isRecording);

    void setRecorderControl(DictationRecorderControl* recorder) { recorder_ = recorder; }
    void setCompanion(WritingDraftCompanion* companion) { companion_ = companion; }

    void keyChanged(bool isPressed, Instant at);
    // Another key typed while the dictation key is held: the user is typing a combination.
    void otherKeyPressed(Instant at);
    // Runs every timer due at or before `now`, earliest first.
    void advanceTo(Instant now);
    std::optional<Instant> nextDeadline() const;

    bool isHotkeyPressed() const { return isHotkeyPressed_; }

private:
    using WorkId = int;
    struct PendingWork {
        WorkId id;
        Instant due;
        std::function<void()> action;
    };

    bool isDuplicateHotkeyEvent(bool isPressed, Instant at);
    void handleHotkeyPress(Instant at);
    void handleHotkeyRelease(Instant at);
    void beginTapAwareHold(Instant at);
    void finishQuickTap(Instant at);
    void beginTapAwareToggle(Instant at);
    void askForDraft();
    void scheduleLanguageCycleExpiry(Instant at);
    void cycleToNextLanguage(const QString& activeLanguage, const QStringList& selectedLanguages);
    void cycleLanguageIfSeveralAreSelected();

    // Notes whether the recording began for the current press.
    void requestStart();
    void requestStop();
    void requestCancel();
    // The combination's cancel: only a recording this press started, still recording.
    void cancelRecordingOfThisPress();

    // A new item does not cancel the one its field held before; callers cancel where it matters.
    WorkId schedule(Instant due, std::function<void()> action);
    void cancel(std::optional<WorkId> work);
    void runDueWork(Instant limit, bool includingLimit);

    DefaultsStore& defaults_;
    std::function<bool()> isRecording_;
    DictationRecorderControl* recorder_ = nullptr;
    WritingDraftCompanion* companion_ = nullptr;

    bool isHotkeyPressed_ = false;
    Instant lastHandledHotkeyTimestamp_ {};
    bool lastHandledHotkeyPressedState_ = false;
    std::optional<WorkId> pendingHoldRecordingStart_;
    std::optional<WorkId> languageCycleExpiry_;
    bool awaitingLanguageCycleTap_ = false;
    bool startedRecordingForCurrentPress_ = false;
    DictationKeyTaps keyTaps_;
    std::optional<WorkId> tapExpiry_;
    bool tapPressPending_ = false;

    std::vector<PendingWork> pendingWork_;
    WorkId nextWorkId_ = 0;
};
