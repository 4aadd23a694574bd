#include "Platform/Speech/NumericCrew.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Speech;

namespace {

// Pieces of a step's share-outs, each counting its runs.
class StepPieces {
public:
    StepPieces(int steps, int meetings, std::size_t items)
        : meetings_(meetings)
        , items_(items)
        , runs_(static_cast<std::size_t>(steps * meetings) * items)
    {
    }

    // Shares out the items of each meeting of `step`; counts, for the calling thread, items it
    // found not yet run once when a share-out returned.
    void shareOut(int step, std::atomic<int>& unseen, std::chrono::microseconds perItem = {})
    {
        for (int meeting = 0; meeting < meetings_; ++meeting) {
            const std::size_t row = static_cast<std::size_t>(step * meetings_ + meeting) * items_;
            shareOutOnNumericThreads(items_, [&](std::size_t begin, std::size_t end) {
                for (std::size_t item = begin; item < end; ++item) {
                    std::this_thread::sleep_for(perItem);
                    runs_[row + item].fetch_add(1, std::memory_order_relaxed);
                }
            });
            for (std::size_t item = 0; item < items_; ++item) {
                unseen += runs_[row + item].load(std::memory_order_relaxed) != 1 ? 1 : 0;
            }
        }
    }

    bool allRunOnce() const
    {
        return std::all_of(runs_.begin(), runs_.end(), [](const std::atomic<int>& runs) { return runs == 1; });
    }

private:
    int meetings_;
    std::size_t items_;
    std::vector<std::atomic<int>> runs_;
};

} // namespace

// Step after step, each piece runs once and every thread sees all of a share-out's pieces done
// when it goes on: on teams that fit the machine and on one with more threads than cores, the
// team changing from step to step as it does with the cores other programs leave free.
TEST(NumericCrew, StepsRunEachPieceOnceAndShowItDone)
{
    const int oversubscribed = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<int> teams {3, 2, oversubscribed, 3};
    NumericCrew crew;
    constexpr int steps = 400;
    StepPieces pieces(steps, 3, 200);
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
    StepPieces pieces(missedSteps + 1, 2, 64);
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
