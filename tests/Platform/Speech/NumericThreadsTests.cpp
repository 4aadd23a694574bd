#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <atomic>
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

// Threads that meet at the region's barrier each see what every other wrote before it, round
// after round; with more threads than the machine has cores too, where a waiting thread must give
// its core to the one it waits for.
TEST(NumericThreads, BarrierShowsEachThreadWhatAllWroteBeforeIt)
{
    const int original = numericThreadCount();
    const int oversubscribed = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const int threads : {2, 3, oversubscribed}) {
        setNumericThreadCount(threads);
        std::vector<int> written(static_cast<std::size_t>(threads), 0);
        std::atomic<int> stale = 0;
        int teamSize = 0;
        onNumericThreads(true, [&] {
            const auto thread = static_cast<std::size_t>(omp_get_thread_num());
            teamSize = omp_get_num_threads();
            for (int round = 1; round <= 300; ++round) {
                written[thread] = round;
                numericBarrier();
                for (const int value : written) {
                    stale += value != round ? 1 : 0;
                }
                numericBarrier();
            }
        });
        EXPECT_EQ(teamSize, threads);
        EXPECT_EQ(stale, 0) << threads << " threads";
    }
    setNumericThreadCount(original);
}
