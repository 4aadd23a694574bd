#include "Utilities/SerialQueue.h"

#include "Support/Gate.h"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Records the order tasks ran in, and whether every one ran on the queue's own thread.
class RunOrder {
public:
    explicit RunOrder(SerialQueue& queue)
        : queue_(queue)
    {
    }

    std::function<void()> task(int number)
    {
        return [this, number] {
            std::lock_guard lock(mutex_);
            ran_.push_back(number);
            isAlwaysOnQueue_ = isAlwaysOnQueue_ && queue_.isCurrent();
        };
    }

    std::vector<int> ran()
    {
        std::lock_guard lock(mutex_);
        return ran_;
    }

    bool isAlwaysOnQueue()
    {
        std::lock_guard lock(mutex_);
        return isAlwaysOnQueue_;
    }

private:
    SerialQueue& queue_;
    std::mutex mutex_;
    std::vector<int> ran_;
    bool isAlwaysOnQueue_ = true;
};

}

TEST(SerialQueueTest, DelayedTasksRunOnTheQueueByTheirTimeUnlessCancelled)
{
    SerialQueue queue("no.kelmora.tarvik.test-delayed");
    RunOrder order(queue);
    const auto start = std::chrono::steady_clock::now();

    queue.async(order.task(1));
    queue.asyncAfter(60ms, order.task(3));
    const std::shared_ptr<SerialQueue::Delayed> cancelled = queue.asyncAfter(30ms, order.task(9));
    queue.asyncAfter(10ms, order.task(2));
    cancelled->cancel();
    std::promise<void> finished;
    queue.asyncAfter(100ms, [&] { finished.set_value(); });
    finished.get_future().wait();

    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(order.ran(), (std::vector<int> {1, 2, 3}));
    EXPECT_TRUE(order.isAlwaysOnQueue());
}

TEST(SerialQueueTest, ADueTimerWaitsBehindTheTasksAlreadyQueued)
{
    SerialQueue queue("no.kelmora.tarvik.test-delayed");
    RunOrder order(queue);
    Gate gate;
    gate.close();
    queue.async([&] { gate.pass(); });
    queue.asyncAfter(0ms, order.task(2));
    queue.async(order.task(1));
    ASSERT_TRUE(gate.reached());
    gate.open();

    std::promise<void> finished;
    queue.asyncAfter(0ms, [&] { finished.set_value(); });
    finished.get_future().wait();

    EXPECT_EQ(order.ran(), (std::vector<int> {1, 2}));
}

TEST(SerialQueueTest, ATimerStillWaitingDoesNotHoldUpTheQueuesEnd)
{
    std::atomic<bool> hasRun = false;
    {
        SerialQueue queue("no.kelmora.tarvik.test-delayed");
        queue.asyncAfter(1h, [&] { hasRun = true; });
    }
    EXPECT_FALSE(hasRun);
}

TEST(SerialQueueTest, DiscardingDropsWhatHasNotStartedAndLetsTheRunningTaskFinish)
{
    SerialQueue queue("no.kelmora.tarvik.test-discard");
    RunOrder order(queue);
    Gate gate;
    gate.close();
    queue.async([&] {
        gate.pass();
        order.task(1)();
    });
    queue.async(order.task(8));
    queue.asyncAfter(0ms, order.task(9));
    ASSERT_TRUE(gate.reached());

    queue.discardPending();
    gate.open();
    queue.sync(order.task(2));

    EXPECT_EQ(order.ran(), (std::vector<int> {1, 2}));
}

TEST(SerialQueueTest, DroppingTheTimerTheQueueWaitsForLeavesItWorking)
{
    SerialQueue queue("no.kelmora.tarvik.test-discard");
    RunOrder order(queue);
    queue.asyncAfter(1h, order.task(9));
    queue.sync([] {});

    queue.discardPending();
    queue.sync(order.task(1));
    std::promise<void> finished;
    queue.asyncAfter(1ms, [&] { finished.set_value(); });

    EXPECT_EQ(finished.get_future().wait_for(10s), std::future_status::ready);
    EXPECT_EQ(order.ran(), (std::vector<int> {1}));
}
