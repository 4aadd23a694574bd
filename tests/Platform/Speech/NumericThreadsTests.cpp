#include "Platform/Speech/NumericThreads.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <thread>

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
