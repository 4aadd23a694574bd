#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Speech {

// Where the threads of one numeric region meet between the products of a decoder step. Each
// thread announces its arrival in a cache line of its own and then reads the others'. Threads
// that all add to one shared counter, as an OpenMP barrier has them do, pass that line from core
// to core one at a time; where cores lie far apart, as on a virtual machine's, the last thread to
// arrive waits out every one of those turns.
//
// A thread that finds another not yet there looks again for a few tens of microseconds, longer
// than a step's threads drift apart on a quiet machine, and then sleeps until an arrival wakes
// it: on a busy machine the thread it waits for may be waiting for a core, and one that went on
// looking (or yielding, which the scheduler answers by running it again) would keep that core.
class NumericTeamBarrier {
public:
    // For teams of up to `capacity` threads.
    explicit NumericTeamBarrier(int capacity);

    // Returns once each thread of a team of `team`, numbered from 0, has called it as often as
    // `thread` has. What a thread wrote before it arrived is seen by every thread after it returns.
    void arriveAndWait(int thread, int team);

private:
    void waitFor(const std::atomic<std::uint32_t>& count, std::uint32_t arrived);
    void sleepUntilArrival(const std::atomic<std::uint32_t>& count, std::uint32_t arrived);

    struct alignas(64) Arrivals {
        std::atomic<std::uint32_t> count {0};
    };
    std::vector<Arrivals> arrivals_;
    // Read by every arrival, written only around a sleep, so on a quiet machine its line stays
    // in every core's cache.
    alignas(64) std::atomic<std::uint32_t> sleepers_ {0};
    // What sleepers sleep on; an arrival that finds sleepers moves it on and wakes them all.
    alignas(64) std::atomic<std::uint32_t> wakeups_ {0};
};

} // namespace Speech
