#include "Support/Gate.h"
#include "Utilities/WorkerThread.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

// Quitting waits for speech work under way, as long as it is given and no longer.
TEST(WorkerThread, FinishingWaitsForTheWorkUnderWayNoLongerThanItsLimit)
{
    Gate gate;
    gate.close();
    QCoro::Task<int> running = WorkerThread::run<int>([&gate] {
        gate.pass();
        return 1;
    });
    ASSERT_TRUE(gate.reached());

    EXPECT_FALSE(WorkerThread::finish(50ms));
    gate.open();
    EXPECT_TRUE(WorkerThread::finish(10s));
    EXPECT_EQ(QCoro::waitFor(std::move(running)), 1);
}
