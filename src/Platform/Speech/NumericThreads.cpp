#include "Platform/Speech/NumericThreads.h"

#include "Platform/Speech/NumericTeamSize.h"

#include <algorithm>
#include <atomic>
#include <omp.h>

namespace Speech {

namespace {

std::atomic<int> configuredThreadCount = 0;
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

thread_local NumericRegionMembership::Region NumericRegionMembership::current_ {nullptr, 0, 1};

NumericRegionMembership::NumericRegionMembership(NumericTeamBarrier& barrier, int thread, int team)
    : previous_(current_)
{
    // A region that got one thread (the system's limit) has no team to share with.
    current_ = team > 1 ? Region {&barrier, thread, team} : Region {nullptr, 0, 1};
}

NumericRegionMembership::~NumericRegionMembership()
{
    current_ = previous_;
}

bool NumericRegionMembership::ofThisThread()
{
    return current_.barrier != nullptr;
}

NumericTeamBarrier* NumericRegionMembership::barrierOfThisThread()
{
    return current_.barrier;
}

int NumericRegionMembership::threadOfThisThread()
{
    return current_.thread;
}

int NumericRegionMembership::teamOfThisThread()
{
    return current_.team;
}

} // namespace Speech
