#include "Support/FieldWindowProcess.h"

#include <QDeadlineTimer>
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

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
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
    window_.setProcessEnvironment(windowEnvironment);
    window_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window_.start(QStringLiteral(TARVIK_FIELD_WINDOW), {});
    if (!window_.waitForStarted(5000) || !waitForLine("ready", 10000)) {
        failure_ = QStringLiteral("the field window did not become ready");
    }
}

FieldWindowProcess::~FieldWindowProcess()
{
    stop(window_);
    if (windowManager_) {
        stop(*windowManager_);
    }
}

qint64 FieldWindowProcess::processId() const
{
    return window_.processId();
}

bool FieldWindowProcess::command(const QString& line)
{
    window_.write(line.toUtf8() + '\n');
    return waitForLine("ok", 5000);
}

bool FieldWindowProcess::waitForLine(const QByteArray& expected, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        while (window_.canReadLine()) {
            if (window_.readLine().trimmed() == expected) {
                return true;
            }
        }
        if (window_.state() == QProcess::NotRunning) {
            return false;
        }
        window_.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    return false;
}
