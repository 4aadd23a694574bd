#include "Platform/Speech/NumericTeamSize.h"
#include "Platform/Speech/NumericThreads.h"
#include "Support/Speech/SharedOutPieces.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <omp.h>
#include <thread>
#include <vector>

using namespace Speech;

// OpenMP keeps the thread count per thread, so a count set on one thread must still reach the
// engine's worker thread.
TEST(NumericThreads, CountSetOnOneThreadAppliesOnAnother)
{
    const int original = numericThreadCount();
    setNumericThreadCount(3);

    int seenOnWorker = 0;
    std::thread worker([&] {
        useNumericThreadCountOnThisThread();
        seenOnWorker = omp_get_max_threads();
    });
    worker.join();

    EXPECT_EQ(numericThreadCount(), 3);
    EXPECT_EQ(seenOnWorker, 3);
    setNumericThreadCount(original);
}

TEST(NumericThreads, CountIsAtLeastOne)
{
    const int original = numericThreadCount();
    setNumericThreadCount(0);
    EXPECT_EQ(numericThreadCount(), 1);
    setNumericThreadCount(original);
}

// A step run inside a region that already runs the numeric threads joins it: its loop's rows are
// shared among that region's threads, each done once, with no region of its own. Work not worth
// threads runs on the calling thread alone.
TEST(NumericThreads, WorkInsideARegionSharesItsThreads)
{
    const int original = numericThreadCount();
    setNumericThreadCount(3);
    std::vector<int> visits(100, 0);
    std::vector<int> teamSizes(100, 0);
    const auto step = [&] {
        onNumericThreads(true, [&] {
#pragma omp for schedule(dynamic, 1)
            for (int row = 0; row < 100; ++row) {
                ++visits[static_cast<std::size_t>(row)];
                teamSizes[static_cast<std::size_t>(row)] = omp_get_num_threads();
            }
        });
    };

    onNumericThreads(true, [&] {
        step();
        step();
    });
    int aloneTeamSize = 0;
    onNumericThreads(false, [&] { aloneTeamSize = omp_get_num_threads(); });
    setNumericThreadCount(original);

    EXPECT_EQ(visits, std::vector<int>(100, 2));
    EXPECT_EQ(teamSizes, std::vector<int>(100, 3));
    EXPECT_EQ(aloneTeamSize, 1);
}

// A thread that waits long for a piece another has begun sleeps rather than spending its core on
// looking: on a busy machine, the one it waits for may need that core to finish it.
TEST(NumericThreads, ThreadWaitingForAnothersPieceSleeps)
{
    NumericTeamBarrier meeting(2);
    const std::size_t pieces = NumericTeamBarrier::piecesFor(2);
    std::atomic<bool> slowPieceBegun = false;
    std::thread slow([&] {
        meeting.sharePieces(1, 2, pieces, [&](std::size_t) {
            if (!slowPieceBegun.exchange(true)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
    });
    while (!slowPieceBegun) {
        std::this_thread::yield();
    }
    timespec before {};
    timespec after {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    meeting.sharePieces(0, 2, pieces, [](std::size_t) {});
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    slow.join();
    const double waiterCpuMilliseconds = static_cast<double>(after.tv_sec - before.tv_sec) * 1e3
        + static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
    EXPECT_LT(waiterCpuMilliseconds, 30.0);
}

// Shared-out pieces run once each, meeting after meeting, and each thread sees them all done
// when it goes on; with more threads than cores too.
TEST(NumericThreads, SharedPiecesRunOnceAndAreAllSeenDone)
{
    const int original = numericThreadCount();
    const int oversubscribed = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const int threads : {3, oversubscribed}) {
        setNumericThreadCount(threads);
        SharedOutPieces pieces(1, 200, 1000);
        std::atomic<int> unseen = 0;
        onNumericThreads(true, [&] { pieces.shareOut(0, unseen); });
        EXPECT_EQ(unseen, 0) << threads << " threads";
    }
    setNumericThreadCount(original);
}

// Where only thread 0 must see a share-out done, the others return once no piece is left for
// them, while a piece thread 0 began still runs: they need not be woken to leave.
TEST(NumericThreads, OthersLeaveAShareOutThatOnlyTheFirstMustSeeDone)
{
    NumericTeamBarrier meeting(2);
    const std::size_t pieces = NumericTeamBarrier::piecesFor(2);
    std::atomic<bool> otherReturned = false;
    std::atomic<bool> firstPieceHeld = false;
    bool returnedWhilePieceRan = false;
    std::thread other;
    meeting.sharePieces(
        0, 2, pieces,
        [&](std::size_t) {
            if (firstPieceHeld.exchange(true)) {
                return;
            }
            other = std::thread([&] {
                meeting.sharePieces(
                    1, 2, pieces, [](std::size_t) {}, ShareOutEnd::firstThreadSeesItDone);
                otherReturned = true;
            });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!otherReturned && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            returnedWhilePieceRan = otherReturned;
        },
        ShareOutEnd::firstThreadSeesItDone);
    other.join();
    EXPECT_TRUE(returnedWhilePieceRan);
}

// A thread that comes late to a share-out finds its pieces taken by the others, which go on
// without waiting for it: on a busy machine, the one the system holds back.
TEST(NumericThreads, ALateThreadDoesNotHoldUpASharedOutMeeting)
{
    NumericTeamBarrier meeting(2);
    const std::size_t pieces = NumericTeamBarrier::piecesFor(2);
    std::vector<int> ranBy(pieces, -1);
    std::atomic<bool> punctualDone = false;
    bool punctualFinishedFirst = false;
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        punctualFinishedFirst = punctualDone;
        meeting.sharePieces(1, 2, pieces, [&](std::size_t piece) { ranBy[piece] = 1; });
    });
    meeting.sharePieces(0, 2, pieces, [&](std::size_t piece) { ranBy[piece] = 0; });
    punctualDone = true;
    late.join();
    EXPECT_TRUE(punctualFinishedFirst);
    EXPECT_EQ(ranBy, std::vector<int>(pieces, 0));
}

// The team follows the cores the rest of the machine leaves free: all the configured threads
// when enough are free, else the free ones but never fewer than half the configured, and all of
// them again when no core is free.
TEST(NumericThreads, TeamSizeFollowsTheFreeCores)
{
    struct Case {
        int configured, processors, othersRunning, expected;
    };
    for (const Case& c : {
             Case {8, 8, 0, 8},
             Case {2, 8, 5, 2},
             Case {8, 8, 2, 6},
             Case {8, 8, 6, 4},
             Case {8, 8, 7, 4},
             Case {8, 8, 8, 8},
             Case {8, 8, 16, 8},
             Case {2, 8, 16, 2},
             Case {2, 8, 7, 1},
             Case {1, 8, 16, 1},
             Case {3, 8, 6, 2},
             Case {16, 8, 0, 8},
             Case {16, 8, 16, 8},
         }) {
        EXPECT_EQ(numericTeamSize(c.configured, c.processors, c.othersRunning), c.expected)
            << c.configured << " configured, " << c.processors << " processors, " << c.othersRunning << " others";
    }
}

// Work started in a work team runs on no more threads than configured, whatever the machine.
TEST(NumericThreads, WorkTeamNeverExceedsTheConfiguredCount)
{
    const int original = numericThreadCount();
    setNumericThreadCount(3);
    int teamSize = 0;
    {
        const NumericWorkTeam team;
        onNumericThreads(true, [&] { teamSize = omp_get_num_threads(); });
    }
    setNumericThreadCount(original);
    EXPECT_GE(teamSize, 1);
    EXPECT_LE(teamSize, 3);
}
