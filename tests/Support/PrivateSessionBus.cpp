#include "Support/PrivateSessionBus.h"

#include "Support/HelperProcess.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// Generous: the wait ends as soon as the daemon answers, and a loaded test machine can be slow
// to start it.
constexpr int startMilliseconds = 20000;

// A session bus that starts no services of its own. The standard configuration would activate
// the desktop's services on demand, and some reach beyond the bus: the accessibility launcher
// publishes its bus on the X display's root window, where it would outlive this bus and leave
// every later accessibility client of the display talking to a bus that is gone.
constexpr char bareConfiguration[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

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
    const QString configuration = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly) || file.write(bareConfiguration) < 0 || !file.flush()) {
        return {};
    }
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + configuration, QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    if (!daemon_.waitForReadyRead(startMilliseconds)) {
        return {};
    }
    return QString::fromUtf8(daemon_.readLine()).trimmed();
}
