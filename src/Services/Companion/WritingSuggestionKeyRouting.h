#pragma once

#include "Services/Companion/WritingSuggestionPanelKey.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

// Which grabbed key presses the suggestion panel keeps from the app in front. A key the companion
// handles is kept together with its repeats and its release; every other press is handed back.
// The grab thread owns the held keys; the main thread only switches routing on and off and
// answers offers.
//
//     // grab thread, on a grabbed press
//     if (routing.press(keycode, isRepeat, key) == Verdict::ask) {
//         auto offer = std::make_shared<Offer>(wake);   // the main thread calls offer->answer(onKey)
//         routing.settle(keycode, offer->wait(deadline, pause));
//     }
//     routing.release(keycode);   // on the key's release, raw or grabbed
class WritingSuggestionKeyRouting {
public:
    using Key = WritingSuggestionPanelKey;

    enum class Verdict {
        pass, // hand the press back to the app
        swallow, // keep it: a repeat of a key already kept
        ask, // ask the companion; `settle` with its answer
    };

    // One press offered to the companion, decided once by whichever side claims it first: the
    // main thread to run `onKey`, or the grab thread when no answer came in time and the key
    // goes back to the app.
    class Offer {
    public:
        using Clock = std::chrono::steady_clock;
        // Waits until `wake` was called or the time given, if any, has come; the grab thread
        // does its other work meanwhile.
        using Pause = std::function<void(std::optional<Clock::time_point>)>;

        // `wake` is called on the answering thread once the answer is there.
        explicit Offer(std::function<void()> wake);

        // Main thread: asks when it claims the offer first; false when the time-out had it.
        bool answer(const std::function<bool()>& ask);
        // Grab thread: the answer, or false when the time-out claims the offer first. Once the
        // main thread has claimed it, its answer is waited for however long it takes.
        bool wait(Clock::time_point deadline, const Pause& pause);

    private:
        bool claim();

        std::function<void()> wake_;
        std::atomic<bool> claimed_ {false};
        // 0 until answered, then 1 for not handled and 2 for handled.
        std::atomic<int> answer_ {0};
    };

    // Main thread: presses are offered to the companion only while active.
    void setActive(bool active) { isActive_ = active; }
    bool isActive() const { return isActive_; }
    void setChoosesScreenPosition(bool chooses) { choosesScreenPosition_ = chooses; }
    bool choosesScreenPosition() const { return choosesScreenPosition_; }

    // Grab thread from here on.
    Verdict press(std::uint32_t keycode, bool isRepeat, const Key& key);
    // The decision on a press that was `ask`ed: handled keeps the key held, else it is let go.
    void settle(std::uint32_t keycode, bool handled);
    // True when the key was held: its release is kept from the app too.
    bool release(std::uint32_t keycode);
    bool isHeld(std::uint32_t keycode) const { return pressed_.contains(keycode); }
    // A kept key is still down, whose repeats and release are to be kept.
    bool holdsKeys() const { return !pressed_.isEmpty(); }

private:
    std::atomic<bool> isActive_ {false};
    std::atomic<bool> choosesScreenPosition_ {false};
    QSet<std::uint32_t> pressed_;
};
