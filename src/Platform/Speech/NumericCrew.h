#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/NumericTeamBarrier.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/NumericWaitRoom.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Speech {

// Threads kept for work that comes as many regions in a row, as the steps of decoding and the
// parallel loops of an encoder window do, each shared out among its threads
// (shareOutOnNumericThreads) and started by one thread at a time.
// An OpenMP region ends only once every thread of its team has run in it; beside busy programs
// one thread of a team is nearly always waiting for a core, and a step of a fraction of a
// millisecond then lasts until that thread's next turn. A step on the crew ends once its pieces
// are done and the threads that came into it have left: a thread that does not come in time
// misses the step, and one that comes after the step has ended waits for the next.
class NumericCrew {
public:
    // `beforeLooking(worker)` runs on a worker, numbered from 1, each time before it looks for a
    // step: a test holds a worker back with it, as the system holds back one it gives no core.
    explicit NumericCrew(std::function<void(int worker)> beforeLooking = {});
    ~NumericCrew();
    NumericCrew(const NumericCrew&) = delete;
    NumericCrew& operator=(const NumericCrew&) = delete;

    // The process's crew, made at first use and kept until the process ends.
    static NumericCrew& shared();

    // Runs work() as a step on the calling thread, thread 0 of a region of `team` (at least 2),
    // and on those of the crew's workers that come in time, and returns once the step has ended.
    // False, having run nothing, while another thread's step has the crew. Work: void(); no
    // exception may leave it, and it meets the others only through shareOutOnNumericThreads.
    // Every OpenMP region opened inside it runs on its thread alone.
    template <typename Work>
    bool tryRun(int team, const Work& work)
    {
        return tryRunStep(
            team, [](const void* context) { (*static_cast<const Work*>(context))(); }, &work);
    }

private:
    using Invoke = void (*)(const void* work);
    struct Step {
        Invoke invoke = nullptr;
        const void* work = nullptr;
        int team = 0;
        // Where thread 0 stood when the step began, which a worker that missed steps takes up.
        NumericTeamBarrier::Standing standing;
    };

    bool tryRunStep(int team, Invoke invoke, const void* work);
    void makeRoomFor(int team);
    void runWorker(int worker, std::uint32_t seen);
    // Comes into step `posted` unless it has ended, runs it if the worker has a place in its team,
    // and leaves.
    void joinStep(int worker, std::uint32_t posted);
    void runMember(int thread);

    std::function<void(int worker)> beforeLooking_;
    std::atomic<bool> taken_ {false};
    // Replaced, larger, only while no worker is in a step.
    std::unique_ptr<NumericTeamBarrier> barrier_;
    std::vector<std::thread> workers_;
    // How long a worker looks for the next step before it sleeps. Every loop of an encoder window
    // runs on the crew, so the workers look after each one: beside another session's busy work a
    // longer look (100 µs) spent the process's own share of the cores, and a dictation took 13 %
    // longer. A worker woken from sleep comes late to a step, and the others take its pieces.
    static constexpr auto stepLookingTime = std::chrono::microseconds(30);
    // Written only while no worker is in a step; read by those in it.
    Step step_;
    // Steps posted and ended so far: a step is open while one more is posted than has ended.
    alignas(64) std::atomic<std::uint32_t> posted_ {0};
    alignas(64) std::atomic<std::uint32_t> ended_ {0};
    // Workers that came into a step and have not left it.
    alignas(64) std::atomic<int> inside_ {0};
    std::atomic<bool> stopping_ {false};
    // Where workers wait for a step, and where the caller waits for them to leave one.
    NumericWaitRoom stepRoom_;
    NumericWaitRoom leavingRoom_;
};

// Runs `work` as onNumericThreads does, but on the process's NumericCrew when it is worth threads,
// the caller is in no region and the crew is free: for the steps of decoding and the loops of
// shareOutOnNumericTeam.
template <typename Work>
void onNumericCrew(bool worthThreads, Work&& work)
{
    if (worthThreads && !NumericRegionMembership::ofThisThread()) {
        useNumericThreadCountOnThisThread();
        const int team = omp_get_max_threads();
        if (team > 1 && NumericCrew::shared().tryRun(team, work)) {
            return;
        }
    }
    onNumericThreads(worthThreads, work);
}

// Runs share(begin, end) over all of [0, items), cut into ranges: a parallel loop. When it is
// worth threads and the caller is in no region, on a team of its own (the process's crew when
// free, else an OpenMP region) that shares the ranges out as shareOutOnNumericThreads does.
// Inside a region, where this is one thread's own task, and for work not worth threads, on the
// calling thread alone. Share: void(std::size_t begin, std::size_t end); no exception may leave
// it. Per-thread scratch is found by NumericRegionMembership::threadOfThisThread(), below
// numericThreadSlots() (see threadScratchRows).
template <typename Share>
void shareOutOnNumericTeam(bool worthThreads, std::size_t items, Share&& share)
{
    if (!worthThreads || NumericRegionMembership::ofThisThread() || omp_in_parallel() != 0) {
        share(std::size_t {0}, items);
        return;
    }
    // Nothing follows the share-out in its region: the others leave once no piece is left for them.
    onNumericCrew(true, [&] {
        shareOutOnNumericThreads(items, share, ShareOutEnd::firstThreadSeesItDone,
                                 NumericTeamBarrier::mostPiecesPerThread);
    });
}

// How many threads a shareOutOnNumericTeam the calling thread starts now may run on: per-thread
// scratch is sized by it.
int numericThreadSlots();

// `rowsPerThread` rows of `columns` numbers in `scratch` (see scratchView) for each of the
// numericThreadSlots() of a shareOutOnNumericTeam the calling thread starts now; inside it, each
// thread finds its own rows through ownScratchRows.
MatrixView threadScratchRows(Matrix& scratch, std::size_t rowsPerThread, std::size_t columns);
MatrixView ownScratchRows(MatrixView threadScratch, std::size_t rowsPerThread);

} // namespace Speech
