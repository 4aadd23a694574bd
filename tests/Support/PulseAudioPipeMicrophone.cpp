#include "Support/PulseAudioPipeMicrophone.h"

#include "Support/HelperProcess.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

PulseAudioPipeMicrophone::PulseAudioPipeMicrophone()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty()) {
        problem_ = QStringLiteral("the pulseaudio program is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
    // Kept off the session bus, where only one server may hold the sound server's name: tests run
    // side by side each have a microphone of their own. Without a bus the server warns and runs.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("no-bus")));
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(folder_.filePath(QStringLiteral("pulseaudio.log")));
    server_.start(pulseaudio,
                  {
                      QStringLiteral("-n"),
                      QStringLiteral("--daemonize=no"),
                      QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--disallow-exit"),
                      QStringLiteral("--use-pid-file=no"),
                      QStringLiteral("--log-target=stderr"),
                      QStringLiteral("-L"),
                      QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socketPath()),
                      QStringLiteral("-L"),
                      QStringLiteral("module-pipe-source source_name=%1 file=%2 format=s16le rate=16000 channels=1")
                          .arg(sourceName, pipePath()),
                  });
    if (!server_.waitForStarted(5000)) {
        problem_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        return;
    }
    if (!QTest::qWaitFor([this] { return QFile::exists(socketPath()) && QFile::exists(pipePath()); }, 10000)
        || server_.state() != QProcess::Running) {
        problem_ = QStringLiteral("pulseaudio did not come up: ") + log();
    }
}

PulseAudioPipeMicrophone::~PulseAudioPipeMicrophone()
{
    stopProcess(listener_);
    if (server_.state() == QProcess::Running) {
        ::kill(pid_t(server_.processId()), SIGCONT);
    }
    stopProcess(server_);
}

void PulseAudioPipeMicrophone::useInThisProcess() const
{
    qputenv("PULSE_SERVER", ("unix:" + socketPath()).toLocal8Bit());
}

bool PulseAudioPipeMicrophone::listenContinuously()
{
    const QString server = QStringLiteral("--server=unix:") + socketPath();
    listener_.setStandardOutputFile(QProcess::nullDevice());
    listener_.start(
        QStringLiteral("pacat"),
        {server, QStringLiteral("--record"), QStringLiteral("--raw"), QStringLiteral("--device=") + sourceName});
    return listener_.waitForStarted(5000) && QTest::qWaitFor([&] { return recordingStreams() > 0; }, 10000);
}

int PulseAudioPipeMicrophone::recordingStreams() const
{
    const QByteArray listing = listed({QStringLiteral("short"), QStringLiteral("source-outputs")}).trimmed();
    return listing.isEmpty() ? 0 : int(listing.count('\n')) + 1;
}

bool PulseAudioPipeMicrophone::isConnected(qint64 processId) const
{
    return listed({QStringLiteral("clients")})
        .contains(QStringLiteral("application.process.id = \"%1\"").arg(processId).toUtf8());
}

QByteArray PulseAudioPipeMicrophone::listed(const QStringList& what) const
{
    QProcess listing;
    listing.start(QStringLiteral("pactl"),
                  QStringList {QStringLiteral("--server=unix:") + socketPath(), QStringLiteral("list")} + what);
    return listing.waitForFinished(5000) ? listing.readAllStandardOutput() : QByteArray();
}

void PulseAudioPipeMicrophone::stopAnswering()
{
    ::kill(pid_t(server_.processId()), SIGSTOP);
}
