#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Speech {

// Where the numeric threads wait for one another. A waiting thread looks for a few tens of
// microseconds, longer than the threads of a step drift apart on a quiet machine, and then sleeps
// until another thread tells it of news: on a busy machine the thread it waits for may be waiting
// for a core, and one that went on looking (or yielding, which the scheduler answers by running it
// again) would keep that core.
class NumericWaitRoom {
public:
    // Returns once `met` holds, looking for `looking` before it sleeps. A thread that makes it hold
    // tells the room afterwards. Condition: bool(), reading what those threads write with
    // sequentially consistent operations.
    template <typename Condition>
    void waitUntil(const Condition& met, std::chrono::microseconds looking = lookingTime)
    {
        if (!metWhileLooking(met, looking)) {
            sleepUntil(met);
        }
    }

    // Whether `met` holds within `looking`, looking only.
    template <typename Condition>
    static bool metWhileLooking(const Condition& met, std::chrono::microseconds looking = lookingTime)
    {
        if (met()) {
            return true;
        }
        const auto lookUntil = std::chrono::steady_clock::now() + looking;
        for (int looks = 1; !met(); ++looks) {
            if (looks % looksPerClockReading == 0 && std::chrono::steady_clock::now() > lookUntil) {
                return false;
            }
            pause();
        }
        return true;
    }

    // Wakes the sleepers, if any, after a sequentially consistent change that may meet their
    // condition: either this sees a sleeper, or that sleeper sees the change before it sleeps.
    void tellSleepers();

private:
    static constexpr auto lookingTime = std::chrono::microseconds(30);
    // Looks between readings of the clock, which costs more than a look.
    static constexpr int looksPerClockReading = 32;

    static void pause();

    template <typename Condition>
    void sleepUntil(const Condition& met)
    {
        while (true) {
            const std::uint32_t wakeup = wakeups_.load(std::memory_order_seq_cst);
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            const bool metMeanwhile = met();
            if (!metMeanwhile) {
                sleepUnlessWokenSince(wakeup);
            }
            sleepers_.fetch_sub(1, std::memory_order_seq_cst);
            if (metMeanwhile || met()) {
                return;
            }
        }
    }

    // Returns at once when another thread has woken the sleepers since `wakeup` was read.
    void sleepUnlessWokenSince(std::uint32_t wakeup);

    // Read at every piece of news, written only around a sleep, so on a quiet machine its line
    // stays in every core's cache.
    alignas(64) std::atomic<std::uint32_t> sleepers_ {0};
    // What sleepers sleep on; news that finds sleepers moves it on and wakes them all.
    alignas(64) std::atomic<std::uint32_t> wakeups_ {0};
};

} // namespace Speech
