#include "Platform/Speech/NumericTeamBarrier.h"

#include <chrono>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Speech {

namespace {

constexpr auto lookingTime = std::chrono::microseconds(30);
// Looks between readings of the clock, which costs more than a look.
constexpr int looksPerClockReading = 32;

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

bool hasArrived(const std::atomic<std::uint32_t>& count, std::uint32_t arrived)
{
    // A thread already past this meeting may have arrived at the next one.
    return static_cast<std::int32_t>(count.load(std::memory_order_seq_cst) - arrived) >= 0;
}

void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futexWakeAll(std::atomic<std::uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

} // namespace

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

NumericTeamBarrier::NumericTeamBarrier(int capacity)
    : arrivals_(static_cast<std::size_t>(capacity))
    , accounts_(static_cast<std::size_t>(capacity))
    , piecesRun_(static_cast<std::size_t>(capacity))
    , claims_(static_cast<std::size_t>(capacity))
{
}

bool NumericTeamBarrier::claim(std::size_t piece, std::uint32_t meeting)
{
    std::atomic<std::uint32_t>& claimed = claims_[piece / piecesPerThread].meeting[piece % piecesPerThread];
    std::uint32_t last = claimed.load(std::memory_order_relaxed);
    while (last < meeting) {
        if (claimed.compare_exchange_weak(last, meeting, std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

void NumericTeamBarrier::finishPieces(int thread, std::uint32_t done)
{
    if (done == 0) {
        return;
    }
    // Sequentially consistent with the sleepers' count, as an arrival is.
    piecesRun_[static_cast<std::size_t>(thread)].count.fetch_add(done, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) != 0) {
        wakeSleepers();
    }
}

bool NumericTeamBarrier::piecesReached(std::uint64_t target, int team) const
{
    std::uint64_t done = 0;
    for (int thread = 0; thread < team; ++thread) {
        done += piecesRun_[static_cast<std::size_t>(thread)].count.load(std::memory_order_seq_cst);
    }
    return done >= target;
}

bool NumericTeamBarrier::finishesSoon(std::uint64_t target, int team)
{
    return metWhileLooking([&] { return piecesReached(target, team); });
}

void NumericTeamBarrier::waitForPieces(std::uint64_t target, int team)
{
    waitUntil([&] { return piecesReached(target, team); });
}

void NumericTeamBarrier::wakeSleepers()
{
    wakeups_.fetch_add(1, std::memory_order_seq_cst);
    futexWakeAll(wakeups_);
}

void NumericTeamBarrier::arriveAndWait(int thread, int team)
{
    std::atomic<std::uint32_t>& own = arrivals_[static_cast<std::size_t>(thread)].count;
    const std::uint32_t arrived = own.load(std::memory_order_relaxed) + 1;
    // Sequentially consistent with the sleepers' count: either this arrival sees a sleeper and
    // wakes it, or that sleeper sees this arrival before it sleeps.
    own.store(arrived, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) != 0) {
        wakeSleepers();
    }
    for (int other = 0; other < team; ++other) {
        waitFor(arrivals_[static_cast<std::size_t>(other)].count, arrived);
    }
}

void NumericTeamBarrier::waitFor(const std::atomic<std::uint32_t>& count, std::uint32_t arrived)
{
    waitUntil([&] { return hasArrived(count, arrived); });
}

template <typename Condition>
bool NumericTeamBarrier::metWhileLooking(const Condition& met)
{
    if (met()) {
        return true;
    }
    const auto lookUntil = std::chrono::steady_clock::now() + lookingTime;
    for (int looks = 1; !met(); ++looks) {
        if (looks % looksPerClockReading == 0 && std::chrono::steady_clock::now() > lookUntil) {
            return false;
        }
        pause();
    }
    return true;
}

template <typename Condition>
void NumericTeamBarrier::waitUntil(const Condition& met)
{
    if (!metWhileLooking(met)) {
        sleepUntil(met);
    }
}

template <typename Condition>
void NumericTeamBarrier::sleepUntil(const Condition& met)
{
    while (true) {
        const std::uint32_t wakeup = wakeups_.load(std::memory_order_seq_cst);
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        const bool metMeanwhile = met();
        if (!metMeanwhile) {
            // Returns at once when another thread moved the word on since it was read.
            futexWait(wakeups_, wakeup);
        }
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
        if (metMeanwhile || met()) {
            return;
        }
    }
}

} // namespace Speech
