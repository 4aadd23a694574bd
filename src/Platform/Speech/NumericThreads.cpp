#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <atomic>
#include <omp.h>

namespace Speech {

namespace {

std::atomic<int> configuredThreadCount = 0;
thread_local bool inActiveNumericRegion = false;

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

NumericRegionMembership::NumericRegionMembership()
    : previous_(inActiveNumericRegion)
{
    // A region that got one thread (the system's limit) has no team to share with.
    inActiveNumericRegion = omp_in_parallel() != 0;
}

NumericRegionMembership::~NumericRegionMembership()
{
    inActiveNumericRegion = previous_;
}

bool NumericRegionMembership::ofThisThread()
{
    return inActiveNumericRegion;
}

} // namespace Speech
