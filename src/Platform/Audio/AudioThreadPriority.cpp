#include "Platform/Audio/AudioThreadPriority.h"

#include "Utilities/AppLogger.h"

#include <QString>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Above the nice value of every ordinary thread, and well short of what the system's own audio
// threads take.
constexpr int raisedNiceValue = -11;

bool becomeRoundRobin()
{
    sched_param parameters {};
    parameters.sched_priority = sched_get_priority_min(SCHED_RR);
    return pthread_setschedparam(pthread_self(), SCHED_RR, &parameters) == 0;
}

bool lowerNiceValue()
{
    // setpriority on a thread's own id changes that thread alone on Linux.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    return ::setpriority(PRIO_PROCESS, thread, raisedNiceValue) == 0;
}

}

void raiseAudioThreadPriority(const char* threadRole)
{
    const QString role = QString::fromUtf8(threadRole);
    if (becomeRoundRobin()) {
        AppLogger::info(QStringLiteral("The %1 thread runs in the real-time round-robin class").arg(role),
                        AppLogger::audio());
    } else if (lowerNiceValue()) {
        AppLogger::info(QStringLiteral("The %1 thread runs at nice %2").arg(role).arg(raisedNiceValue),
                        AppLogger::audio());
    } else {
        AppLogger::info(QStringLiteral("The system allows the %1 thread no higher priority").arg(role),
                        AppLogger::audio());
    }
}
