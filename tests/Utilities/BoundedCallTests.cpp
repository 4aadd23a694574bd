#include "Utilities/BoundedCall.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

TEST(BoundedCall, ReturnsTheValueOfABodyThatFinishesInTime)
{
    BoundedCall<int> call("no.kelmora.tarvik.test");
    EXPECT_EQ(call.run(5.0, [] { return 42; }), 42);
}

TEST(BoundedCall, LateBodyYieldsNothingAndKeepsTheCallBusyUntilItEnds)
{
    BoundedCall<int> call("no.kelmora.tarvik.test");
    std::latch release(1);
    std::atomic<bool> lateBodyFinished = false;

    EXPECT_EQ(call.run(0.05,
                       [&] {
                           release.wait();
                           lateBodyFinished = true;
                           return 1;
                       }),
              std::nullopt);

    std::atomic<bool> secondBodyRan = false;
    EXPECT_EQ(call.run(5.0,
                       [&] {
                           secondBodyRan = true;
                           return 2;
                       }),
              std::nullopt);
    EXPECT_FALSE(secondBodyRan);

    release.count_down();
    while (!lateBodyFinished) {
        std::this_thread::sleep_for(1ms);
    }
    // The busy flag clears right after the late body; give it a moment.
    std::optional<int> after;
    for (int attempt = 0; attempt < 100 && !after; ++attempt) {
        after = call.run(5.0, [] { return 3; });
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(after, 3);
}

TEST(BoundedCall, ZeroBoundReturnsOnlyAnAnswerThatIsAlreadyThere)
{
    BoundedCall<int> call("no.kelmora.tarvik.test");
    // The late body outlives this test's frame: it holds its own share of the latch.
    auto release = std::make_shared<std::latch>(1);
    EXPECT_EQ(call.run(0.0,
                       [release] {
                           release->wait();
                           return 1;
                       }),
              std::nullopt);
    release->count_down();
}

// A call stuck in a library must not keep its owner, or the quitting app, waiting: the object
// goes at once and the call finishes later by itself, touching nothing of what went.
TEST(BoundedCall, ALateCallDoesNotHoldUpTheObjectsEnd)
{
    auto call = std::make_unique<BoundedCall<std::shared_ptr<int>>>("no.kelmora.tarvik.test");
    std::latch release(1);
    std::promise<void> callEnded;
    EXPECT_EQ(call->run(0.05,
                        [&] {
                            release.wait();
                            // Its value goes with the call, after the call's last step.
                            return std::shared_ptr<int>(nullptr, [&callEnded](int*) { callEnded.set_value(); });
                        }),
              std::nullopt);

    std::future<void> ending = std::async(std::launch::async, [&call] { call.reset(); });
    const bool endedWhileTheCallRan = ending.wait_for(10s) == std::future_status::ready;
    release.count_down();
    ending.get();
    EXPECT_TRUE(endedWhileTheCallRan) << "the object waited for its late call";
    EXPECT_EQ(callEnded.get_future().wait_for(30s), std::future_status::ready);
}
