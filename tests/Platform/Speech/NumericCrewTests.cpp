#include "Platform/Speech/NumericCrew.h"
#include "Support/Speech/SharedOutPieces.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Speech;

// Step after step, each piece runs once and every thread sees all of a share-out's pieces done
// when it goes on: on teams that fit the machine and on one with more threads than cores, the
// team changing from step to step as it does with the cores other programs leave free.
TEST(NumericCrew, StepsRunEachPieceOnceAndShowItDone)
{
    const int oversubscribed = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<int> teams {3, 2, oversubscribed, 3};
    NumericCrew crew;
    constexpr int steps = 400;
    SharedOutPieces pieces(steps, 3, 200);
    std::atomic<int> unseen = 0;
    std::atomic<int> wrongTeam = 0;
    for (int step = 0; step < steps; ++step) {
        const int team = teams[static_cast<std::size_t>(step) % teams.size()];
        const auto work = [&] {
            wrongTeam += NumericRegionMembership::teamOfThisThread() != team ? 1 : 0;
            pieces.shareOut(step, unseen);
        };
        ASSERT_TRUE(crew.tryRun(team, work));
    }
    EXPECT_TRUE(pieces.allRunOnce());
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(wrongTeam, 0);
}

// A worker the system holds back does not hold up the steps: thread 0 runs them alone. Let go, it
// never enters a step that has ended (whose work no longer exists), and comes into a later one
// where it shares out that step's pieces as if it had been to every meeting it missed.
TEST(NumericCrew, AHeldBackWorkerMissesStepsAndJoinsALaterOne)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> heldOnce = false;
    NumericCrew crew([&](int worker) {
        if (worker == 1 && !heldOnce.exchange(true)) {
            released.wait();
        }
    });
    constexpr int missedSteps = 50;
    SharedOutPieces pieces(missedSteps + 1, 2, 64);
    std::atomic<int> unseen = 0;
    std::vector<int> stepsEnteredByWorker;
    std::atomic<bool> workerEntered = false;
    int step = 0;
    const auto work = [&] {
        if (NumericRegionMembership::threadOfThisThread() == 1) {
            stepsEnteredByWorker.push_back(step);
            workerEntered = true;
        }
        pieces.shareOut(step, unseen);
    };
    for (; step < missedSteps; ++step) {
        ASSERT_TRUE(crew.tryRun(2, work));
    }
    release.set_value();

    // Thread 0 waits for the worker to come in before sharing out pieces slow enough that the
    // worker takes some of them.
    const auto joinedWork = [&] {
        if (NumericRegionMembership::threadOfThisThread() == 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!workerEntered && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        } else {
            stepsEnteredByWorker.push_back(step);
            workerEntered = true;
        }
        pieces.shareOut(step, unseen, std::chrono::microseconds(200));
    };
    ASSERT_TRUE(crew.tryRun(2, joinedWork));

    EXPECT_EQ(stepsEnteredByWorker, std::vector<int>({missedSteps}));
    EXPECT_TRUE(pieces.allRunOnce());
    EXPECT_EQ(unseen, 0);
}

// One thread's steps at a time: another thread asking while a step runs is told to run its work
// elsewhere, and the crew is free again once the step has ended.
TEST(NumericCrew, AStepAskedForWhileAnotherRunsIsRefused)
{
    NumericCrew crew;
    bool refused = false;
    const auto work = [&] {
        if (NumericRegionMembership::threadOfThisThread() == 0) {
            std::thread other([&] {
                const auto nothing = [] {};
                refused = !crew.tryRun(2, nothing);
            });
            other.join();
        }
    };
    ASSERT_TRUE(crew.tryRun(2, work));
    EXPECT_TRUE(refused);
    const auto nothing = [] {};
    EXPECT_TRUE(crew.tryRun(2, nothing));
}
