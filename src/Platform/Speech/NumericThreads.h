#pragma once

#include "Platform/Speech/NumericTeamBarrier.h"

#include <algorithm>
#include <cstddef>
#include <omp.h>

namespace Speech {

// OpenBLAS is the OpenMP build, so its matrix products and our own parallel loops share one
// thread pool. Its size is set here for the whole process; until then OpenMP's default holds.
void setNumericThreadCount(int count);

int numericThreadCount();

// OpenMP keeps its thread count per calling thread and OpenBLAS follows that count, so every
// parallel entry point calls this first, whichever thread it runs on. Inside a NumericWorkTeam,
// the count is that team's.
void useNumericThreadCountOnThisThread();

// While it lives, the numeric work the calling thread starts gets a team sized for the machine
// as it was when the work began (numericTeamSizeNow): a transcription, or one window of one,
// takes fewer threads while other programs keep some of the cores busy. Never more than the
// configured count.
class NumericWorkTeam {
public:
    NumericWorkTeam();
    ~NumericWorkTeam();
    NumericWorkTeam(const NumericWorkTeam&) = delete;
    NumericWorkTeam& operator=(const NumericWorkTeam&) = delete;

private:
    int previous_;
};

// While it lives, marks the calling thread as thread `thread` of the `team` of an active region
// opened by onNumericThreads (or run on a NumericCrew), whose loops the numeric kernels then join
// rather than open their own, and whose threads meet at `barrier`.
class NumericRegionMembership {
public:
    NumericRegionMembership(NumericTeamBarrier& barrier, int thread, int team);
    ~NumericRegionMembership();
    NumericRegionMembership(const NumericRegionMembership&) = delete;
    NumericRegionMembership& operator=(const NumericRegionMembership&) = delete;

    static bool ofThisThread();
    // The meeting point of the calling thread's region, or none outside one.
    static NumericTeamBarrier* barrierOfThisThread();
    // The calling thread's number in its region's team, and the team's size: 0 and 1 outside one.
    static int threadOfThisThread();
    static int teamOfThisThread();

private:
    struct Region {
        NumericTeamBarrier* barrier;
        int thread;
        int team;
    };
    Region previous_;
    static thread_local Region current_;
};

// Runs share(begin, end) over all of [0, items), cut into ranges. Inside a region opened by
// onNumericThreads, every thread of the region calls it and the ranges are shared out among them
// as NumericTeamBarrier::sharePieces does, `piecesPerThread` for each; it returns once all are
// done, to the threads `end` names. Elsewhere the calling thread runs share(0, items) alone. No
// exception may leave `share`.
template <typename Share>
void shareOutOnNumericThreads(std::size_t items, Share&& share, ShareOutEnd end = ShareOutEnd::everyThreadSeesItDone,
                              std::size_t piecesPerThread = NumericTeamBarrier::piecesPerThread)
{
    NumericTeamBarrier* const meeting = NumericRegionMembership::barrierOfThisThread();
    if (meeting == nullptr) {
        share(std::size_t {0}, items);
        return;
    }
    const int team = NumericRegionMembership::teamOfThisThread();
    const std::size_t pieces = std::min(items, NumericTeamBarrier::piecesFor(team, piecesPerThread));
    meeting->sharePieces(
        NumericRegionMembership::threadOfThisThread(), team, pieces,
        [&](std::size_t piece) { share(items * piece / pieces, items * (piece + 1) / pieces); }, end);
}

// Runs `work` on the numeric threads. Inside a region this opened before (a decoder step runs
// in one), `work` is this thread's part of it: its products share out their rows among the
// threads already there (shareOutOnNumericThreads), so the threads stay in the region rather than
// being woken for every product. Elsewhere it opens a region of its own, when `worthThreads`,
// or runs `work` on the calling thread alone.
// No exception may leave `work`, as none can leave a parallel region.
template <typename Work>
void onNumericThreads(bool worthThreads, Work&& work)
{
    // Work too small for threads runs outside any region, so the products inside it can still
    // open theirs: a region nested in even a one-thread region would start threads of its own.
    if (NumericRegionMembership::ofThisThread() || !worthThreads) {
        work();
        return;
    }
    useNumericThreadCountOnThisThread();
    // Sized by this thread's own count, which its region's team cannot exceed: another thread may
    // change the configured count in the meantime.
    NumericTeamBarrier barrier(omp_get_max_threads());
#pragma omp parallel
    {
        const NumericRegionMembership membership(barrier, omp_get_thread_num(), omp_get_num_threads());
        work();
    }
}

} // namespace Speech
