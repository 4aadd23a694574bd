#include "Platform/Speech/NumericTeamBarrier.h"

#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Speech {

namespace {

// A waiting thread spins this many times (tens of microseconds, longer than a step's threads
// drift apart), then gives its core away between looks: on a machine with fewer free cores than
// threads, the thread it waits for may need that core to arrive at all.
constexpr int spinsBeforeYielding = 4096;

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

} // namespace

NumericTeamBarrier::NumericTeamBarrier(int capacity)
    : arrivals_(static_cast<std::size_t>(capacity))
{
}

void NumericTeamBarrier::arriveAndWait(int thread, int team)
{
    std::atomic<std::uint32_t>& own = arrivals_[static_cast<std::size_t>(thread)].count;
    const std::uint32_t arrived = own.load(std::memory_order_relaxed) + 1;
    own.store(arrived, std::memory_order_release);
    for (int other = 0; other < team; ++other) {
        const std::atomic<std::uint32_t>& theirs = arrivals_[static_cast<std::size_t>(other)].count;
        // A thread already past this meeting may have arrived at the next one.
        for (int spins = 0; static_cast<std::int32_t>(theirs.load(std::memory_order_acquire) - arrived) < 0; ++spins) {
            if (spins < spinsBeforeYielding) {
                pause();
            } else {
                std::this_thread::yield();
            }
        }
    }
}

} // namespace Speech
