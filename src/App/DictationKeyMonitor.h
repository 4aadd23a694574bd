#pragma once

#include "App/DictationKeyStateMachine.h"
#include "Models/HotkeyOption.h"
#include "Services/RawInputEvent.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class DefaultsStore;
class RawInputSource;

// Watches the chosen dictation key everywhere in the session and feeds its presses, its
// releases and the keys typed beside it to the key state machine. The key is looked up by its
// keyboard-layout name at every event, so a new choice or layout takes effect at once.
//
//     DictationKeyMonitor monitor(X11RawInputReader::shared(), AppEnvironment::defaults(), isRecording);
//     monitor.setupHotkeyMonitoring();   // once; later calls change nothing
//
// Watching keys needs no permission, so arming happens once; the accessibility grant re-arms
// harmlessly. Main thread only.
class DictationKeyMonitor : public QObject {
    Q_OBJECT

public:
    enum class Route { dictationKeyDown, dictationKeyUp, otherKeyDown, ignored };

    DictationKeyMonitor(RawInputSource& source, DefaultsStore& defaults, std::function<bool()> isRecording,
                        QObject* parent = nullptr);
    ~DictationKeyMonitor() override;

    void setupHotkeyMonitoring();

    void setRecorderControl(DictationRecorderControl* recorder) { machine_.setRecorderControl(recorder); }
    void setCompanion(WritingDraftCompanion* companion) { machine_.setCompanion(companion); }
    // Called while a modifier chosen as the dictation key goes down: it types a key that types
    // nothing, so the app in front does not take the press and release for a lone tap of its
    // own (Alt toggling a menu bar and taking the focus from the field the dictation goes to).
    // Answers that key's code, whose presses are then no combination; 0 when it sent none.
    void setLoneModifierMask(std::function<std::uint32_t()> tapInertKey) { tapInertKey_ = std::move(tapInertKey); }

    // Opens the microphone at each press of the dictation key, before anything else is done for
    // it, so the first words are heard while the recording is made ready; let go when the key is
    // released or typed a combination (the microphone then closes unless a recording uses it).
    // `open` is called on the thread that reads the keys, as the press arrives, so a main thread
    // busy with other work does not hold the microphone back; `release` on the main thread.
    struct CaptureAhead {
        std::function<void()> open;
        std::function<void()> release;
    };
    void setCaptureAhead(CaptureAhead capture);

    // What an event means for the dictation key with the given keycode (none: no key to watch,
    // as for fn). A key of the modifier map is never "another key", so Shift touched while the
    // dictation key is held does not cancel.
    static Route route(const RawInputEvent& event, std::optional<std::uint32_t> dictationKeycode);

private:
    void handle(const RawInputEvent& event);
    // Any thread.
    std::optional<std::uint32_t> keycodeOf(HotkeyOption option) const;
    void armTimerForNextDeadline();
    void releaseCaptureAhead();

    RawInputSource& source_;
    DefaultsStore& defaults_;
    DictationKeyStateMachine machine_;
    QTimer deadlineTimer_;
    bool isArmed_ = false;
    std::function<std::uint32_t()> tapInertKey_;
    std::uint32_t inertKeycode_ = 0;
    CaptureAhead captureAhead_;
    bool isCaptureOpenAhead_ = false;
};
