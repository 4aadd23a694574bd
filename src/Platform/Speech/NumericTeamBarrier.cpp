#include "Platform/Speech/NumericTeamBarrier.h"

namespace Speech {

NumericTeamBarrier::NumericTeamBarrier(int capacity)
    : standings_(static_cast<std::size_t>(capacity))
    , piecesRun_(static_cast<std::size_t>(capacity))
    , claims_(static_cast<std::size_t>(capacity))
    , workCome_(static_cast<std::size_t>(capacity))
{
}

void NumericTeamBarrier::beginWork(Standing standing)
{
    workBegun_.meetings.store(standing.meetings, std::memory_order_relaxed);
    standAt(0, standing);
}

void NumericTeamBarrier::standAt(int thread, Standing standing)
{
    standings_[static_cast<std::size_t>(thread)].standing = standing;
    workCome_[static_cast<std::size_t>(thread)].meetings.store(standing.meetings, std::memory_order_relaxed);
}

bool NumericTeamBarrier::hasCome(std::size_t thread) const
{
    // Only a matter of who takes which pieces, never of what they compute: no ordering needed.
    return workCome_[thread].meetings.load(std::memory_order_relaxed)
        == workBegun_.meetings.load(std::memory_order_relaxed);
}

bool NumericTeamBarrier::claim(std::size_t piece, std::size_t perThread, std::uint64_t meeting)
{
    std::atomic<std::uint64_t>& claimed = claims_[piece / perThread].meeting[piece % perThread];
    std::uint64_t last = claimed.load(std::memory_order_relaxed);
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
    // Sequentially consistent with the sleepers' count: either this sees a sleeper and wakes it, or
    // that sleeper sees these pieces run before it sleeps.
    piecesRun_[static_cast<std::size_t>(thread)].count.fetch_add(done, std::memory_order_seq_cst);
    room_.tellSleepers();
}

bool NumericTeamBarrier::piecesReached(std::uint64_t target) const
{
    // Every thread that ever ran a piece, whatever the team of this meeting: the target counts
    // the pieces of all meetings so far.
    std::uint64_t done = 0;
    for (const PiecesRun& run : piecesRun_) {
        done += run.count.load(std::memory_order_seq_cst);
    }
    return done >= target;
}

} // namespace Speech
