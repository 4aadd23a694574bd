#include "Support/WindowManagerProcess.h"

#include "Support/HelperProcess.h"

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

WindowManagerProcess::WindowManagerProcess()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || windowManagerIsRunning()) {
        return;
    }
    // On a busy machine the display now and then refuses a new client for a moment, and openbox
    // gives up at once; it is started again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::MergedChannels);
        process_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (QTest::qWaitFor([this] { return windowManagerIsRunning() || process_->state() == QProcess::NotRunning; },
                            20000)
            && windowManagerIsRunning()) {
            failure_.clear();
            return;
        }
        failure_ = QStringLiteral("openbox did not start: %1").arg(QString::fromLocal8Bit(process_->readAll()));
        stopProcess(*process_);
        QTest::qWait(500);
    }
}

WindowManagerProcess::~WindowManagerProcess()
{
    if (process_) {
        stopProcess(*process_);
    }
}
