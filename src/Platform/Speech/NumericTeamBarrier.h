#pragma once

#include <atomic>
#include <cstddef>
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

    // How many pieces a team of `team` cuts its work into for sharePieces: a few for each thread,
    // so that one that has finished its own finds some left to take from one the system holds back.
    static std::size_t piecesFor(int team) { return static_cast<std::size_t>(team) * piecesPerThread; }

    // Runs piece(i) on the threads of a team of `team` once for each i below `pieces` (at most
    // piecesFor(team)) and returns once all are done, whatever was written in them seen by every
    // thread. Every thread of the team calls it as often, with the same number of pieces. Each
    // takes first the pieces that are its own, then any that another has not begun: a thread the
    // system holds back delays the others only by a piece it has begun, and one that comes late
    // finds its pieces done and goes on, where at a barrier every thread waits for it.
    template <typename Piece>
    void sharePieces(int thread, int team, std::size_t pieces, Piece&& piece)
    {
        PieceAccount& own = accounts_[static_cast<std::size_t>(thread)];
        const std::uint32_t meeting = ++own.meetings;
        own.piecesBefore += pieces;
        const auto threads = static_cast<std::size_t>(team);
        const std::size_t first = pieces * static_cast<std::size_t>(thread) / threads;
        const std::size_t end = pieces * static_cast<std::size_t>(thread + 1) / threads;
        std::uint32_t done = 0;
        const auto runIfFree = [&](std::size_t index) {
            if (claim(index, meeting)) {
                piece(index);
                ++done;
            }
        };
        for (std::size_t index = first; index < end; ++index) {
            runIfFree(index);
        }
        finishPieces(thread, done);
        // Then, unless the others finish theirs as soon as a quiet machine's threads do, any of
        // theirs not begun, from the end of each share backwards as its owner works forwards.
        // Looking first spares a quiet machine's threads from reading each other's claims.
        if (finishesSoon(own.piecesBefore, team)) {
            return;
        }
        done = 0;
        for (std::size_t back = 1; back <= pieces - (end - first); ++back) {
            runIfFree((first + pieces - back) % pieces);
        }
        finishPieces(thread, done);
        waitForPieces(own.piecesBefore, team);
    }

private:
    void waitFor(const std::atomic<std::uint32_t>& count, std::uint32_t arrived);
    // Looks for a while, then sleeps until another thread's arrival or pieces wake it, and returns
    // once `met` holds. Condition: bool().
    template <typename Condition>
    void waitUntil(const Condition& met);
    // Whether `met` holds within that while, looking only.
    template <typename Condition>
    static bool metWhileLooking(const Condition& met);
    template <typename Condition>
    void sleepUntil(const Condition& met);
    bool claim(std::size_t piece, std::uint32_t meeting);
    void finishPieces(int thread, std::uint32_t done);
    // Whether the team has run `target` pieces in all, or does within the time a quiet machine's
    // threads drift apart; and waiting for it.
    bool finishesSoon(std::uint64_t target, int team);
    void waitForPieces(std::uint64_t target, int team);
    bool piecesReached(std::uint64_t target, int team) const;
    void wakeSleepers();

    struct alignas(64) Arrivals {
        std::atomic<std::uint32_t> count {0};
    };
    std::vector<Arrivals> arrivals_;
    static constexpr std::size_t piecesPerThread = 4;
    // What a thread has been through of sharePieces: meetings, and pieces in them all. Its alone.
    struct alignas(64) PieceAccount {
        std::uint32_t meetings = 0;
        std::uint64_t piecesBefore = 0;
    };
    std::vector<PieceAccount> accounts_;
    // How many pieces a thread has run, which the others look at while they wait.
    struct alignas(64) PiecesRun {
        std::atomic<std::uint64_t> count {0};
    };
    std::vector<PiecesRun> piecesRun_;
    // For each of the pieces a thread takes first, the last meeting in which a thread took it:
    // in a line apart from those the others look at while they wait, as on a quiet machine only
    // that thread reads or writes it.
    struct alignas(64) PieceClaims {
        std::atomic<std::uint32_t> meeting[piecesPerThread] {};
    };
    std::vector<PieceClaims> claims_;
    // Read by every arrival, written only around a sleep, so on a quiet machine its line stays
    // in every core's cache.
    alignas(64) std::atomic<std::uint32_t> sleepers_ {0};
    // What sleepers sleep on; an arrival that finds sleepers moves it on and wakes them all.
    alignas(64) std::atomic<std::uint32_t> wakeups_ {0};
};

} // namespace Speech
