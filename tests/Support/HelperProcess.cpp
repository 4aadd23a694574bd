#include "Support/HelperProcess.h"

#include <QDeadlineTimer>
#include <QFile>

void stopProcess(QProcess& process)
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

HelperProcess::~HelperProcess()
{
    stop();
}

bool HelperProcess::start(const QString& program, const QProcessEnvironment& environment)
{
    QProcessEnvironment helperEnvironment = environment;
    if (!helperEnvironment.contains(QStringLiteral("TMPDIR"))) {
        helperEnvironment.insert(QStringLiteral("TMPDIR"), temporaryFolder_.path());
    }
    process_.setProcessEnvironment(helperEnvironment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, {});
    // A helper that makes the app's pages takes many seconds to start on a loaded machine.
    return process_.waitForStarted(5000) && waitForLine("ready", 60000);
}

void HelperProcess::send(const QString& line)
{
    process_.write(line.toUtf8() + '\n');
    // Out now: the caller may next wait on another process, without running its event loop.
    process_.waitForBytesWritten(5000);
}

bool HelperProcess::command(const QString& line, int milliseconds)
{
    send(line);
    return waitForLine("ok", milliseconds);
}

std::optional<QStringList> HelperProcess::query(const QString& line, int milliseconds)
{
    send(line);
    QStringList answer;
    return waitForLine("ok", milliseconds, &answer) ? std::optional(answer) : std::nullopt;
}

bool HelperProcess::awaitLine(const QString& line, int milliseconds)
{
    return waitForLine(line.toUtf8(), milliseconds);
}

QStringList HelperProcess::takeLines()
{
    QStringList lines;
    while (process_.canReadLine()) {
        lines.append(QString::fromUtf8(process_.readLine().trimmed()));
    }
    return lines;
}

bool HelperProcess::waitForLine(const QByteArray& expected, int milliseconds, QStringList* before)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line == expected) {
                return true;
            }
            if (before) {
                before->append(QString::fromUtf8(line));
            }
        }
        if (process_.state() == QProcess::NotRunning) {
            return false;
        }
        process_.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    return false;
}

bool isProcessRunning(qint64 process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "pid (name) state …", where the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) != "Z";
}
