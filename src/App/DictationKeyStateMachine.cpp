#include "App/DictationKeyStateMachine.h"

#include "App/DictationRecorderControl.h"
#include "Controllers/WritingDraftCompanion.h"
#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"

#include <algorithm>
#include <utility>

DictationKeyStateMachine::DictationKeyStateMachine(DefaultsStore& defaults, std::function<bool()> isRecording)
    : defaults_(defaults)
    , isRecording_(std::move(isRecording))
{
}

void DictationKeyStateMachine::keyChanged(bool isPressed, Instant at)
{
    runDueWork(at, false);
    if (isDuplicateHotkeyEvent(isPressed, at)) {
        return;
    }
    if (isPressed) {
        if (isHotkeyPressed_) {
            return;
        }
        isHotkeyPressed_ = true;
        handleHotkeyPress(at);
    } else {
        if (!isHotkeyPressed_) {
            return;
        }
        isHotkeyPressed_ = false;
        handleHotkeyRelease(at);
    }
}

void DictationKeyStateMachine::otherKeyPressed(Instant at)
{
    runDueWork(at, false);
    if (!isHotkeyPressed_) {
        return;
    }
    // The coming release of the dictation key belongs to the combination and is ignored.
    isHotkeyPressed_ = false;
    if (!HotkeySettings::isHoldMode(defaults_)) {
        cancel(tapExpiry_);
        keyTaps_.reset();
        cancelRecordingOfThisPress();
        return;
    }
    cancel(pendingHoldRecordingStart_);
    cancel(languageCycleExpiry_);
    awaitingLanguageCycleTap_ = false;
    tapPressPending_ = false;
    cancel(tapExpiry_);
    keyTaps_.reset();
    cancelRecordingOfThisPress();
}

void DictationKeyStateMachine::cancelRecordingOfThisPress()
{
    // A dictation this press did not start is the previous one, stopped by the last release and
    // now being finished for the user's field (the stop may still wait for the microphone, which
    // then still records): a combination typed meanwhile (AltGr+E for "€" with the default key)
    // must not drop it. One this press started but that records nothing, such as a start the pill
    // refused for a missing model, has nothing to cancel and keeps its notice.
    if (std::exchange(startedRecordingForCurrentPress_, false) && isRecording_()) {
        requestCancel();
    }
}

void DictationKeyStateMachine::advanceTo(Instant now)
{
    runDueWork(now, true);
}

std::optional<DictationKeyStateMachine::Instant> DictationKeyStateMachine::nextDeadline() const
{
    const auto earliest = std::min_element(pendingWork_.begin(), pendingWork_.end(),
                                           [](const PendingWork& a, const PendingWork& b) { return a.due < b.due; });
    if (earliest == pendingWork_.end()) {
        return std::nullopt;
    }
    return earliest->due;
}

bool DictationKeyStateMachine::isDuplicateHotkeyEvent(bool isPressed, Instant at)
{
    const bool isRecent = std::chrono::abs(at - lastHandledHotkeyTimestamp_) < duplicateWindow;
    const bool previousState = lastHandledHotkeyPressedState_;
    lastHandledHotkeyTimestamp_ = at;
    lastHandledHotkeyPressedState_ = isPressed;
    return isRecent && isPressed == previousState;
}

void DictationKeyStateMachine::handleHotkeyPress(Instant at)
{
    const bool isHold = HotkeySettings::isHoldMode(defaults_);
    if (companion_ && companion_->suggests() && !isRecording_()) {
        if (isHold) {
            beginTapAwareHold(at);
        } else {
            beginTapAwareToggle(at);
        }
        return;
    }
    if (!isHold) {
        if (isRecording_()) {
            requestStop();
        } else {
            requestStart();
        }
        return;
    }
    const QString active = LanguageCycleSettings::activeLanguage(defaults_);
    const QStringList codes = LanguageCycleSettings::selectedLanguageCodes(active, defaults_);
    if (codes.size() < 2) {
        requestStart();
        return;
    }
    if (awaitingLanguageCycleTap_) {
        cancel(pendingHoldRecordingStart_);
        cancel(languageCycleExpiry_);
        awaitingLanguageCycleTap_ = false;
        cycleToNextLanguage(active, codes);
        return;
    }
    awaitingLanguageCycleTap_ = true;
    pendingHoldRecordingStart_ = schedule(at + languageCycleDoublePressInterval, [this] {
        if (isHotkeyPressed_ && awaitingLanguageCycleTap_) {
            awaitingLanguageCycleTap_ = false;
            requestStart();
        }
    });
}

void DictationKeyStateMachine::handleHotkeyRelease(Instant at)
{
    if (!HotkeySettings::isHoldMode(defaults_)) {
        startedRecordingForCurrentPress_ = false;
        return;
    }
    if (startedRecordingForCurrentPress_) {
        startedRecordingForCurrentPress_ = false;
        requestStop();
    } else if (tapPressPending_) {
        finishQuickTap(at);
    } else if (awaitingLanguageCycleTap_) {
        scheduleLanguageCycleExpiry(at);
    }
}

void DictationKeyStateMachine::beginTapAwareHold(Instant at)
{
    cancel(tapExpiry_);
    if (keyTaps_.press(at)) {
        askForDraft();
        return;
    }
    tapPressPending_ = true;
    pendingHoldRecordingStart_ = schedule(at + tapAwareHoldDelay, [this] {
        if (isHotkeyPressed_ && tapPressPending_) {
            tapPressPending_ = false;
            keyTaps_.reset();
            requestStart();
        }
    });
}

void DictationKeyStateMachine::finishQuickTap(Instant at)
{
    tapPressPending_ = false;
    cancel(pendingHoldRecordingStart_);
    keyTaps_.tap(at);
    const int taps = keyTaps_.count;
    tapExpiry_ = schedule(at + DictationKeyTaps::window, [this, taps] {
        if (isHotkeyPressed_) {
            return;
        }
        keyTaps_.reset();
        if (taps == 2) {
            cycleLanguageIfSeveralAreSelected();
        }
    });
}

void DictationKeyStateMachine::beginTapAwareToggle(Instant at)
{
    cancel(tapExpiry_);
    if (keyTaps_.press(at)) {
        askForDraft();
        return;
    }
    keyTaps_.tap(at);
    const bool isFirstTap = keyTaps_.count == 1;
    tapExpiry_ = schedule(at + DictationKeyTaps::window, [this, isFirstTap] {
        keyTaps_.reset();
        if (!isFirstTap) {
            return;
        }
        requestStart();
        // A quick tap already let go: the coming presses are not this recording's.
        startedRecordingForCurrentPress_ = startedRecordingForCurrentPress_ && isHotkeyPressed_;
    });
}

void DictationKeyStateMachine::askForDraft()
{
    keyTaps_.reset();
    tapPressPending_ = false;
    cancel(tapExpiry_);
    cancel(pendingHoldRecordingStart_);
    if (companion_) {
        companion_->draftNow(true);
    }
}

void DictationKeyStateMachine::scheduleLanguageCycleExpiry(Instant at)
{
    cancel(languageCycleExpiry_);
    languageCycleExpiry_ = schedule(at + languageCycleDoublePressInterval, [this] {
        if (!isHotkeyPressed_) {
            awaitingLanguageCycleTap_ = false;
        }
    });
}

void DictationKeyStateMachine::cycleToNextLanguage(const QString& activeLanguage, const QStringList& selectedLanguages)
{
    const auto next = LanguageCycleSettings::nextLanguage(activeLanguage, selectedLanguages);
    if (!next) {
        return;
    }
    defaults_.setValue(QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey), *next);
    AppLogger::info(QStringLiteral("Switched transcription language to ") + *next, AppLogger::hotkeys());
    if (recorder_) {
        recorder_->showLanguageChangeFeedback();
    }
}

void DictationKeyStateMachine::cycleLanguageIfSeveralAreSelected()
{
    const QString active = LanguageCycleSettings::activeLanguage(defaults_);
    const QStringList codes = LanguageCycleSettings::selectedLanguageCodes(active, defaults_);
    if (codes.size() > 1) {
        cycleToNextLanguage(active, codes);
    }
}

void DictationKeyStateMachine::requestStart()
{
    // Only a start the controller took belongs to this press: one refused while the previous
    // dictation is finished leaves that dictation to its own course.
    startedRecordingForCurrentPress_ = recorder_ && recorder_->startRecording();
}

void DictationKeyStateMachine::requestStop()
{
    if (recorder_) {
        recorder_->stopRecording();
    }
}

void DictationKeyStateMachine::requestCancel()
{
    if (recorder_) {
        recorder_->cancelRecording();
    }
}

DictationKeyStateMachine::WorkId DictationKeyStateMachine::schedule(Instant due, std::function<void()> action)
{
    const WorkId id = nextWorkId_++;
    pendingWork_.push_back(PendingWork {id, due, std::move(action)});
    return id;
}

void DictationKeyStateMachine::cancel(std::optional<WorkId> work)
{
    if (!work) {
        return;
    }
    std::erase_if(pendingWork_, [&](const PendingWork& pending) { return pending.id == *work; });
}

void DictationKeyStateMachine::runDueWork(Instant limit, bool includingLimit)
{
    for (;;) {
        // Earliest first; among equal deadlines, the one scheduled first.
        auto due = pendingWork_.end();
        for (auto it = pendingWork_.begin(); it != pendingWork_.end(); ++it) {
            const bool isDue = includingLimit ? it->due <= limit : it->due < limit;
            if (isDue && (due == pendingWork_.end() || it->due < due->due)) {
                due = it;
            }
        }
        if (due == pendingWork_.end()) {
            return;
        }
        const std::function<void()> action = std::move(due->action);
        pendingWork_.erase(due);
        action();
    }
}
