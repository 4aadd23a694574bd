#pragma once

#include <chrono>
#include <optional>

// Quick taps of the dictation key, counted while writing suggestions are on. Taps belong to one
// series while each follows the last by at most 0.3 s (a gap of exactly 0.3 s still counts).
struct DictationKeyTaps {
    using Instant = std::chrono::nanoseconds; // on the monotonic clock
    static constexpr std::chrono::milliseconds window {300};

    int count = 0;
    std::optional<Instant> lastTap;

    void tap(Instant at);
    // Whether this press is the third of a quick series; a press after too long a gap starts over.
    bool press(Instant at);
    void reset();
};
