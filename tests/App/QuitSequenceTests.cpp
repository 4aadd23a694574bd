#include "App/QuitSequence.h"
#include "App/QuitSignalNotifier.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Records what the sequence does, in order, and keeps the following's completion for the test
// to call when it likes.
class QuitSequenceTest : public ::testing::Test {
protected:
    std::unique_ptr<QuitSequence> makeSequence(std::chrono::milliseconds deadline = QuitSequence::followingDeadline)
    {
        QuitSequence::Steps steps;
        steps.finishFollowing = [this](std::function<void()> completion) {
            events.push_back("finishFollowing");
            followingDone = std::move(completion);
        };
        steps.flushes = {[this] { events.push_back("flush rewriting"); }, [] { throw std::runtime_error("disk full"); },
                         [this] { events.push_back("flush tally"); }};
        steps.quit = [this] { events.push_back("quit"); };
        steps.terminationSteps = {[this] { events.push_back("withdraw web apps"); },
                                  [this] { events.push_back("sync defaults"); }};
        return std::make_unique<QuitSequence>(std::move(steps), deadline);
    }

    std::vector<std::string> events;
    std::function<void()> followingDone;
};

TEST_F(QuitSequenceTest, WaitsForFollowingThenFlushesInOrderAndQuits)
{
    auto sequence = makeSequence();
    sequence->requestQuit();
    EXPECT_EQ(events, (std::vector<std::string> {"finishFollowing"}));

    followingDone();
    EXPECT_EQ(events, (std::vector<std::string> {"finishFollowing", "flush rewriting", "flush tally", "quit"}));
}

TEST_F(QuitSequenceTest, SecondRequestIsIgnored)
{
    auto sequence = makeSequence();
    sequence->requestQuit();
    sequence->requestQuit();
    followingDone();
    sequence->requestQuit();
    EXPECT_EQ(std::count(events.begin(), events.end(), "finishFollowing"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "quit"), 1);
}

TEST_F(QuitSequenceTest, StuckFollowingQuitsAtTheDeadlineAndItsLateResultIsDropped)
{
    auto sequence = makeSequence(200ms);
    sequence->requestQuit();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !events.empty() && events.back() == "quit"; }, 10000));
    EXPECT_EQ(events, (std::vector<std::string> {"finishFollowing", "flush rewriting", "flush tally", "quit"}));

    followingDone();
    EXPECT_EQ(std::count(events.begin(), events.end(), "quit"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "flush tally"), 1);
}

TEST_F(QuitSequenceTest, CompletionAfterTheSequenceIsGoneDoesNothing)
{
    auto sequence = makeSequence();
    sequence->requestQuit();
    sequence.reset();
    followingDone();
    EXPECT_EQ(events, (std::vector<std::string> {"finishFollowing"}));
}

TEST_F(QuitSequenceTest, FollowingThatFinishesAtOnceQuitsWithoutWaiting)
{
    QuitSequence::Steps steps;
    steps.finishFollowing = [](std::function<void()> completion) { completion(); };
    bool quit = false;
    steps.quit = [&quit] { quit = true; };
    QuitSequence sequence(std::move(steps));
    sequence.requestQuit();
    EXPECT_TRUE(quit);
}

TEST_F(QuitSequenceTest, TerminationRunsItsStepsOnceInOrder)
{
    auto sequence = makeSequence();
    sequence->terminate();
    sequence->terminate();
    EXPECT_EQ(events, (std::vector<std::string> {"withdraw web apps", "sync defaults"}));
}

class QuitSignalNotifierTest : public ::testing::TestWithParam<int> { };

TEST_P(QuitSignalNotifierTest, SignalArrivesOnTheEventLoop)
{
    QuitSignalNotifier notifier;
    QSignalSpy requests(&notifier, &QuitSignalNotifier::quitRequested);
    ASSERT_EQ(::raise(GetParam()), 0);
    ASSERT_TRUE(requests.wait(10000) || !requests.isEmpty());
    EXPECT_EQ(requests.first().first().toInt(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, QuitSignalNotifierTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(QuitSignalNotifierHandlers, EarlierHandlerComesBackWhenItGoes)
{
    static volatile sig_atomic_t earlier = 0;
    struct sigaction action { };
    struct sigaction saved { };
    action.sa_handler = [](int) { earlier = 1; };
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGHUP, &action, &saved);
    {
        QuitSignalNotifier notifier;
    }
    ::raise(SIGHUP);
    EXPECT_EQ(earlier, 1);
    ::sigaction(SIGHUP, &saved, nullptr);
}

}

TEST_F(QuitSequenceTest, FinishingNowFlushesWhatIsLeftAndRunsTheLastStepsOnceWithoutStoppingTheLoop)
{
    struct Case {
        const char* name;
        bool followingWasAwaited;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"idle", false, {"flush rewriting", "flush tally", "withdraw web apps", "sync defaults"}},
        {"while following finishes",
         true,
         {"finishFollowing", "flush rewriting", "flush tally", "withdraw web apps", "sync defaults"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto sequence = makeSequence();
        if (c.followingWasAwaited) {
            sequence->requestQuit();
        }
        sequence->finishNow();
        sequence->finishNow();
        sequence->terminate();
        if (followingDone) {
            followingDone();
        }
        EXPECT_EQ(events, c.expected);
        EXPECT_TRUE(sequence->isQuitting());
        followingDone = nullptr;
    }
}
