#include "Support/PrivateSessionBus.h"

#include "Support/HelperProcess.h"

#include <QStandardPaths>

namespace {

// Generous: the wait ends as soon as the daemon answers, and a loaded test machine can be slow
// to start it.
constexpr int startMilliseconds = 20000;

}

PrivateSessionBus::~PrivateSessionBus()
{
    stopProcess(daemon_);
}

bool PrivateSessionBus::isAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

QString PrivateSessionBus::start()
{
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!daemon_.waitForReadyRead(startMilliseconds)) {
        return {};
    }
    return QString::fromUtf8(daemon_.readLine()).trimmed();
}
