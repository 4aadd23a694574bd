#include "Support/FieldWindowProcess.h"

#include <QStandardPaths>
#include <QTest>

namespace {

QString xprop(const QStringList& arguments)
{
    QProcess query;
    query.start(QStringLiteral("xprop"), arguments);
    return query.waitForFinished(2000) && query.exitCode() == 0 ? QString::fromLocal8Bit(query.readAllStandardOutput())
                                                                : QString();
}

// A window manager that has gone leaves its check window's id behind on the root window, so the
// check window itself must still exist.
bool windowManagerIsRunning()
{
    const QString check = xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    const qsizetype idStart = check.indexOf(QLatin1String("0x"));
    if (idStart < 0) {
        return false;
    }
    const QString id = check.mid(idStart).section(QLatin1Char(' '), 0, 0).trimmed();
    return !xprop({QStringLiteral("-id"), id, QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).isEmpty();
}

}

FieldWindowProcess::FieldWindowProcess(const QProcessEnvironment& environment)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        failure_ = QStringLiteral("needs an X display and a D-Bus session (run under scripts/with-desktop-session.sh)");
        return;
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() && !windowManagerIsRunning()) {
        windowManager_ = std::make_unique<QProcess>();
        windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const bool isUp = QTest::qWaitFor([] { return windowManagerIsRunning(); }, 5000);
        if (!isUp) {
            failure_ = QStringLiteral("openbox did not start");
            return;
        }
    }
    QProcessEnvironment windowEnvironment = QProcessEnvironment::systemEnvironment();
    windowEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    windowEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    windowEnvironment.insert(environment);
    if (!window_.start(QStringLiteral(TARVIK_FIELD_WINDOW), windowEnvironment)) {
        failure_ = QStringLiteral("the field window did not become ready");
    }
}

FieldWindowProcess::~FieldWindowProcess()
{
    window_.stop();
    if (windowManager_) {
        stopProcess(*windowManager_);
    }
}

qint64 FieldWindowProcess::processId() const
{
    return window_.processId();
}

bool FieldWindowProcess::command(const QString& line)
{
    return window_.command(line);
}
