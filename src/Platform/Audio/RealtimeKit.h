#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>
#include <sys/types.h>

// The desktop's real-time broker (RealtimeKit, on the system bus), which raises a thread of an
// ordinary user's process where the process's own limits allow it nothing. The broker gives the
// real-time class only to a process whose CPU time in that class is bounded, so asking for it
// first lowers the process's RLIMIT_RTTIME to the broker's bound.
//
//     const RealtimeKit::Outcome outcome = RealtimeKit().raiseThread(threadId, -11);
class RealtimeKit {
public:
    static constexpr const char* service = "org.freedesktop.RealtimeKit1";
    static constexpr const char* path = "/org/freedesktop/RealtimeKit1";
    // A broker activated on the first call starts in well under this.
    static constexpr int callTimeoutMilliseconds = 2000;

    enum class Grant { realTime, niceValue };
    struct Outcome {
        std::optional<Grant> grant;
        // Why the broker gave nothing: absent, or refusing; empty when it granted.
        QString problem;
        // The broker was not there to ask at all.
        bool isAbsent = false;
    };

    explicit RealtimeKit(QDBusConnection connection = QDBusConnection::systemBus());

    // The real-time round-robin class at its lowest priority for the thread (a kernel thread id of
    // this process), else `niceValue` or as near it as the broker goes.
    Outcome raiseThread(pid_t thread, int niceValue) const;

private:
    QDBusConnection connection_;
};
