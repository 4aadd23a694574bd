#include "Platform/Audio/AudioThreadPriority.h"

#include "Platform/Audio/RealtimeKit.h"
#include "Utilities/AppLogger.h"

#include <QString>
#include <atomic>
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

pid_t currentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

bool lowerNiceValue()
{
    // setpriority on a thread's own id changes that thread alone on Linux.
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()), raisedNiceValue) == 0;
}

// Where the process's limits allow nothing, as for an ordinary user's, the desktop's broker may.
// Its absence is said once, not for each thread.
std::optional<RealtimeKit::Grant> askTheBroker(const QString& role)
{
    static std::atomic<bool> isAbsenceLogged = false;
    const RealtimeKit::Outcome outcome = RealtimeKit().raiseThread(currentThreadId(), raisedNiceValue);
    if (!outcome.grant && (!outcome.isAbsent || !isAbsenceLogged.exchange(true))) {
        AppLogger::info(
            QStringLiteral("The real-time broker did not raise the %1 thread: %2").arg(role, outcome.problem),
            AppLogger::audio());
    }
    return outcome.grant;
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
    } else if (const std::optional<RealtimeKit::Grant> grant = askTheBroker(role)) {
        AppLogger::info(
            grant == RealtimeKit::Grant::realTime
                ? QStringLiteral("The real-time broker put the %1 thread in the real-time round-robin class").arg(role)
                : QStringLiteral("The real-time broker raised the %1 thread's priority").arg(role),
            AppLogger::audio());
    } else {
        AppLogger::info(QStringLiteral("The system allows the %1 thread no higher priority").arg(role),
                        AppLogger::audio());
    }
}
