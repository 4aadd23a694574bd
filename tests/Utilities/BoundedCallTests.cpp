#include "Utilities/BoundedCall.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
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
    std::latch release(1);
    EXPECT_EQ(call.run(0.0,
                       [&] {
                           release.wait();
                           return 1;
                       }),
              std::nullopt);
    release.count_down();
}
