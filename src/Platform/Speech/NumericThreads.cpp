#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <atomic>
#include <omp.h>

namespace Speech {

namespace {

std::atomic<int> configuredThreadCount = 0;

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

} // namespace Speech
