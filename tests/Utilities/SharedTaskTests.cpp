#include "Support/AwaitTask.h"
#include "Utilities/CancellationError.h"
#include "Utilities/SharedTask.h"

#include <QCoroTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <stop_token>

using namespace std::chrono_literals;

namespace {

QCoro::Task<int> countedWork(std::shared_ptr<int> runs, std::chrono::milliseconds duration, bool fails = false)
{
    ++*runs;
    co_await QCoro::sleepFor(duration);
    if (fails) {
        throw std::runtime_error("work failed");
    }
    co_return 42;
}

// What one caller got, filled in when its wait ends.
struct Caller {
    bool done = false;
    std::optional<int> value;
    bool cancelled = false;
    bool failed = false;
};

QCoro::Task<> wait(SharedTask<int> task, std::shared_ptr<Caller> caller, std::stop_token stopToken = {})
{
    try {
        caller->value = co_await task.value(std::move(stopToken));
    } catch (const CancellationError&) {
        caller->cancelled = true;
    } catch (const std::runtime_error&) {
        caller->failed = true;
    }
    caller->done = true;
}

}

TEST(SharedTask, EveryCallerGetsTheValueOfOneRun)
{
    auto runs = std::make_shared<int>(0);
    const SharedTask<int> task(countedWork(runs, 50ms));
    auto first = std::make_shared<Caller>();
    auto second = std::make_shared<Caller>();
    wait(task, first);
    wait(task, second);

    ASSERT_TRUE(QTest::qWaitFor([&] { return first->done && second->done; }, 10000));
    EXPECT_EQ(first->value, 42);
    EXPECT_EQ(second->value, 42);
    EXPECT_EQ(awaitTask(task.value()), 42);
    EXPECT_EQ(task.result(), 42);
    EXPECT_EQ(awaitTask(task.valueIfSucceeded()), 42);
    EXPECT_EQ(*runs, 1);
}

TEST(SharedTask, EveryCallerGetsTheFailure)
{
    auto runs = std::make_shared<int>(0);
    const SharedTask<int> task(countedWork(runs, 50ms, true));
    auto first = std::make_shared<Caller>();
    auto second = std::make_shared<Caller>();
    wait(task, first);
    wait(task, second);

    ASSERT_TRUE(QTest::qWaitFor([&] { return first->done && second->done; }, 10000));
    EXPECT_TRUE(first->failed);
    EXPECT_TRUE(second->failed);
    EXPECT_TRUE(task.hasFailed());
    EXPECT_FALSE(task.result().has_value());
    EXPECT_THROW(awaitTask(task.value()), std::runtime_error);
    EXPECT_EQ(awaitTask(task.valueIfSucceeded()), std::nullopt);
    EXPECT_EQ(*runs, 1);
}

TEST(SharedTask, ACancelledCallerLeavesAtOnceWhileTheWorkRunsOnForTheOthers)
{
    auto runs = std::make_shared<int>(0);
    const SharedTask<int> task(countedWork(runs, 1500ms));
    std::stop_source stop;
    auto cancelled = std::make_shared<Caller>();
    auto waiting = std::make_shared<Caller>();
    wait(task, cancelled, stop.get_token());
    wait(task, waiting);

    stop.request_stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled->done; }, 10000));
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_FALSE(waiting->done);
    EXPECT_FALSE(task.isFinished());

    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->done; }, 10000));
    EXPECT_EQ(waiting->value, 42);
    EXPECT_EQ(*runs, 1);
}

TEST(SharedTask, ACallerWhoseTokenStoppedAlreadyIsCancelled)
{
    auto runs = std::make_shared<int>(0);
    const SharedTask<int> task(countedWork(runs, 1500ms));
    std::stop_source stop;
    stop.request_stop();

    EXPECT_THROW(awaitTask(task.value(stop.get_token())), CancellationError);
    EXPECT_FALSE(task.isFinished());
    EXPECT_TRUE(QTest::qWaitFor([&] { return task.isFinished(); }, 10000));
    EXPECT_EQ(task.result(), 42);
}

TEST(SharedTask, ACallerAfterTheEndGetsTheValue)
{
    const SharedTask<QStringList> task([]() -> QCoro::Task<QStringList> {
        co_await QCoro::sleepFor(10ms);
        co_return QStringList {"a", "b"};
    }());
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.isFinished(); }, 10000));

    EXPECT_EQ(awaitTask(task.value()), (QStringList {"a", "b"}));
    EXPECT_EQ(awaitTask(task.value()), (QStringList {"a", "b"}));
}
