#include "Services/Companion/WritingSuggestionKeyRouting.h"

using Verdict = WritingSuggestionKeyRouting::Verdict;
using Offer = WritingSuggestionKeyRouting::Offer;

Offer::Offer(std::function<void()> wake)
    : wake_(std::move(wake))
{
}

bool Offer::claim()
{
    bool expected = false;
    return claimed_.compare_exchange_strong(expected, true);
}

bool Offer::answer(const std::function<bool()>& ask)
{
    if (!claim()) {
        return false;
    }
    const bool handled = ask();
    answer_ = handled ? 2 : 1;
    if (wake_) {
        wake_();
    }
    return handled;
}

bool Offer::wait(Clock::time_point deadline, const Pause& pause)
{
    while (answer_ == 0) {
        if (Clock::now() < deadline) {
            pause(deadline);
        } else if (claim()) {
            return false;
        } else {
            pause(std::nullopt);
        }
    }
    return answer_ == 2;
}

Verdict WritingSuggestionKeyRouting::press(std::uint32_t keycode, bool isRepeat, const Key& key)
{
    if (pressed_.contains(keycode)) {
        if (isRepeat) {
            return Verdict::swallow;
        }
        // A fresh press of a key still held: its release was missed.
        pressed_.remove(keycode);
    }
    if (!isActive_) {
        return Verdict::pass;
    }
    // A Tab held since before the suggestion appeared keeps typing tabs in the app.
    if (isRepeat && key.isShortcut()) {
        return Verdict::pass;
    }
    pressed_.insert(keycode);
    return Verdict::ask;
}

void WritingSuggestionKeyRouting::settle(std::uint32_t keycode, bool handled)
{
    if (!handled) {
        pressed_.remove(keycode);
    }
}

bool WritingSuggestionKeyRouting::release(std::uint32_t keycode)
{
    return pressed_.remove(keycode);
}
