#include "Services/Input/SwallowedKeys.h"

#include <algorithm>

namespace {

// Caps Lock and Num Lock change nothing about which combination was pressed; grabs are made with
// and without them.
constexpr std::uint16_t lockModifiers = 0x2 | 0x10;
// More than can be pressed between a grab receiving a press and its raw report being read.
constexpr std::size_t mostGrabbed = 16;

std::uint16_t significant(std::uint16_t modifiers)
{
    return modifiers & static_cast<std::uint16_t>(~lockModifiers);
}

}

SwallowedKeys& SwallowedKeys::shared()
{
    static SwallowedKeys keys;
    return keys;
}

void SwallowedKeys::add(Combination combination)
{
    combination.modifiers = significant(combination.modifiers);
    const std::lock_guard guard(lock_);
    combinations_.push_back(combination);
}

void SwallowedKeys::remove(Combination combination)
{
    combination.modifiers = significant(combination.modifiers);
    const std::lock_guard guard(lock_);
    const auto found = std::find(combinations_.begin(), combinations_.end(), combination);
    if (found != combinations_.end()) {
        combinations_.erase(found);
    }
}

void SwallowedKeys::noteGrabbed(std::uint32_t keycode, std::uint32_t serverTime)
{
    const std::lock_guard guard(lock_);
    grabbed_.emplace_back(keycode, serverTime);
    if (grabbed_.size() > mostGrabbed) {
        grabbed_.erase(grabbed_.begin());
    }
}

bool SwallowedKeys::notePress(std::uint32_t keycode, std::uint16_t modifiers, std::uint32_t serverTime)
{
    const Combination pressed {.keycode = keycode, .modifiers = significant(modifiers)};
    const std::lock_guard guard(lock_);
    const auto grabbed = std::find(grabbed_.begin(), grabbed_.end(), std::pair(keycode, serverTime));
    if (grabbed != grabbed_.end()) {
        grabbed_.erase(grabbed);
    } else if (std::find(combinations_.begin(), combinations_.end(), pressed) == combinations_.end()) {
        return false;
    }
    held_.insert(keycode);
    return true;
}

void SwallowedKeys::noteRelease(std::uint32_t keycode)
{
    const std::lock_guard guard(lock_);
    held_.remove(keycode);
}

bool SwallowedKeys::isHeld() const
{
    const std::lock_guard guard(lock_);
    return !held_.isEmpty();
}
