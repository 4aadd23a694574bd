#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <atomic>
#include <omp.h>

namespace Speech {

namespace {

std::atomic<int> configuredThreadCount = 0;
// The meeting point of the active region the thread belongs to, if any.
thread_local NumericTeamBarrier* regionBarrier = nullptr;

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
    const int count = numericThreadCount();
    if (omp_get_max_threads() != count) {
        omp_set_num_threads(count);
    }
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

void numericBarrier()
{
    if (regionBarrier != nullptr) {
        regionBarrier->arriveAndWait(omp_get_thread_num(), omp_get_num_threads());
    }
}

} // namespace Speech
