#pragma once

#include "Platform/Speech/NumericWaitRoom.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Speech {

// Which threads of a share-out return only once all its pieces are done, seeing what was written
// in them: every thread, where more work of the region follows; or thread 0 alone, the others as
// soon as no piece is left for them to take, where the region ends with it. Those then neither
// wait for the last pieces nor, asleep by then, have to be woken to leave.
enum class ShareOutEnd { everyThreadSeesItDone, firstThreadSeesItDone };

// Where the threads of one numeric region share out the pieces of each product, and meet once all
// are done. Each thread counts the pieces it ran in a cache line of its own and reads the others'.
// Threads that all add to one shared counter, as an OpenMP barrier has them do, pass that line
// from core to core one at a time; where cores lie far apart, as on a virtual machine's, the last
// thread to arrive waits out every one of those turns. A thread that finds pieces not yet done
// waits in a NumericWaitRoom.
class NumericTeamBarrier {
public:
    // For teams of up to `capacity` threads.
    explicit NumericTeamBarrier(int capacity);

    int capacity() const { return static_cast<int>(standings_.size()); }

    // How many pieces a team of `team` cuts its work into for sharePieces: a few for each thread,
    // so that one that has finished its own finds some left to take from one the system holds back.
    // Work of many short meetings, as a decoder step is, takes few; a parallel loop over long items
    // (the tiles of a window's product) takes more, as a thread left alone with the last of a few
    // large pieces keeps the others waiting.
    static constexpr std::size_t piecesPerThread = 4;
    static constexpr std::size_t mostPiecesPerThread = 16;
    static std::size_t piecesFor(int team, std::size_t perThread = piecesPerThread)
    {
        return static_cast<std::size_t>(team) * perThread;
    }

    // Runs piece(i) on the threads of a team of `team` once for each i below `pieces` (at most
    // piecesFor(team, mostPiecesPerThread)) and returns once all are done, whatever was written in
    // them seen by the threads `end` names; the others return once no piece is left for them to
    // take. Every thread of the team calls it as often, with the same number of pieces and the same
    // `end`. Each takes first the pieces that are its own, then any that another has not begun: a
    // thread the system holds back delays the others only by a piece it has begun, and one that
    // comes late finds its pieces done and goes on, where at a barrier every thread waits for it.
    template <typename Piece>
    void sharePieces(int thread, int team, std::size_t pieces, Piece&& piece,
                     ShareOutEnd end = ShareOutEnd::everyThreadSeesItDone)
    {
        Standing& own = standings_[static_cast<std::size_t>(thread)].standing;
        const std::uint64_t meeting = ++own.meetings;
        own.piecesBefore += pieces;
        const auto threads = static_cast<std::size_t>(team);
        const std::size_t first = pieces * static_cast<std::size_t>(thread) / threads;
        const std::size_t ownEnd = pieces * static_cast<std::size_t>(thread + 1) / threads;
        const std::size_t perThread = (pieces + threads - 1) / threads;
        std::uint32_t done = 0;
        const auto runIfFree = [&](std::size_t index) {
            if (claim(index, perThread, meeting)) {
                piece(index);
                ++done;
            }
        };
        for (std::size_t index = first; index < ownEnd; ++index) {
            runIfFree(index);
        }
        finishPieces(thread, done);
        // Then at once the pieces of any thread that has not come to the work the team began (see
        // beginWork): one the system holds back, or has not woken yet. Then, unless the others
        // finish theirs as soon as a quiet machine's threads do, any of theirs not begun. Each
        // share from its end backwards, as its owner works forwards. Looking first spares a quiet
        // machine's threads from reading each other's claims.
        done = 0;
        for (int other = 1; other < team; ++other) {
            const auto owner = static_cast<std::size_t>((thread + other) % team);
            if (!hasCome(owner)) {
                for (std::size_t index = pieces * (owner + 1) / threads; index-- > pieces * owner / threads;) {
                    runIfFree(index);
                }
            }
        }
        finishPieces(thread, done);
        if (NumericWaitRoom::metWhileLooking([&] { return piecesReached(own.piecesBefore); })) {
            return;
        }
        done = 0;
        for (std::size_t back = 1; back <= pieces - (ownEnd - first); ++back) {
            runIfFree((first + pieces - back) % pieces);
        }
        finishPieces(thread, done);
        if (thread == 0 || end == ShareOutEnd::everyThreadSeesItDone) {
            room_.waitUntil([&] { return piecesReached(own.piecesBefore); });
        }
    }

    // Where a thread stands in the meetings of sharePieces: how many it has been to, and how many
    // pieces they had in all.
    struct Standing {
        std::uint64_t meetings = 0;
        std::uint64_t piecesBefore = 0;
    };
    Standing standingOf(int thread) const { return standings_[static_cast<std::size_t>(thread)].standing; }
    // Thread 0, where it stands, begins work that the others come to as they can, each through
    // standAt: the pieces of one that has not come yet are taken at once.
    void beginWork(Standing standing);
    // Puts `thread` where thread 0 stood when it began the work: a thread that comes to the work
    // after meetings it missed (every piece of them done) goes on from there.
    void standAt(int thread, Standing standing);

private:
    // Claims `piece` of a meeting with `perThread` pieces for each thread.
    bool claim(std::size_t piece, std::size_t perThread, std::uint64_t meeting);
    void finishPieces(int thread, std::uint32_t done);
    // Whether the threads have run `target` pieces in all.
    bool piecesReached(std::uint64_t target) const;
    bool hasCome(std::size_t thread) const;

    // Each thread's alone, in a line of its own.
    struct alignas(64) OwnStanding {
        Standing standing;
    };
    std::vector<OwnStanding> standings_;
    // How many pieces a thread has run, which the others look at while they wait.
    struct alignas(64) PiecesRun {
        std::atomic<std::uint64_t> count {0};
    };
    std::vector<PiecesRun> piecesRun_;
    // For each of the pieces a thread takes first, the last meeting in which a thread took it:
    // in a line apart from those the others look at while they wait, as on a quiet machine only
    // that thread reads or writes it.
    struct alignas(64) PieceClaims {
        std::atomic<std::uint64_t> meeting[mostPiecesPerThread] {};
    };
    std::vector<PieceClaims> claims_;
    // The meetings before the work thread 0 began last, and for each thread those before the work
    // it came to last; in lines written once for each piece of work.
    struct alignas(64) MeetingMark {
        std::atomic<std::uint64_t> meetings {0};
    };
    MeetingMark workBegun_;
    std::vector<MeetingMark> workCome_;
    NumericWaitRoom room_;
};

} // namespace Speech
