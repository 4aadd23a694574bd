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
class NumericTeamBarrier {
public:
    // For teams of up to `capacity` threads.
    explicit NumericTeamBarrier(int capacity);

    // Returns once each thread of a team of `team`, numbered from 0, has called it as often as
    // `thread` has. What a thread wrote before it arrived is seen by every thread after it returns.
    void arriveAndWait(int thread, int team);

private:
    struct alignas(64) Arrivals {
        std::atomic<std::uint32_t> count {0};
    };
    std::vector<Arrivals> arrivals_;
};

} // namespace Speech
