#include "Platform/Speech/NumericThreads.h"

#include "Platform/Speech/NumericTeamSize.h"

#include <algorithm>
#include <atomic>
#include <omp.h>

namespace Speech {

namespace {

std::atomic<int> configuredThreadCount = 0;
// The meeting point of the active region the thread belongs to, if any.
thread_local NumericTeamBarrier* regionBarrier = nullptr;
// The team of the NumericWorkTeam the thread is in, or 0.
thread_local int workTeamSize = 0;

} // namespace

void setNumericThreadCount(int count)
{
    configuredThreadCount = std::max(1, count);
    useNumericThreadCountOnThisThread();
}

int numericThreadCount()
{
    static const int defaultCount = omp_get_max_threads();
    const int configured = configuredThreadCount;
    return configured > 0 ? configured : defaultCount;
}

void useNumericThreadCountOnThisThread()
{
    const int configured = numericThreadCount();
    const int count = workTeamSize > 0 ? std::min(workTeamSize, configured) : configured;
    if (omp_get_max_threads() != count) {
        omp_set_num_threads(count);
    }
}

NumericWorkTeam::NumericWorkTeam()
    : previous_(workTeamSize)
{
    workTeamSize = numericTeamSizeNow(numericThreadCount());
}

NumericWorkTeam::~NumericWorkTeam()
{
    workTeamSize = previous_;
}

NumericRegionMembership::NumericRegionMembership(NumericTeamBarrier& barrier)
    : previous_(regionBarrier)
{
    // A region that got one thread (the system's limit) has no team to share with.
    regionBarrier = omp_in_parallel() != 0 ? &barrier : nullptr;
}

NumericRegionMembership::~NumericRegionMembership()
{
    regionBarrier = previous_;
}

bool NumericRegionMembership::ofThisThread()
{
    return regionBarrier != nullptr;
}

NumericTeamBarrier* NumericRegionMembership::barrierOfThisThread()
{
    return regionBarrier;
}

void numericBarrier()
{
    if (regionBarrier != nullptr) {
        regionBarrier->arriveAndWait(omp_get_thread_num(), omp_get_num_threads());
    }
}

} // namespace Speech
