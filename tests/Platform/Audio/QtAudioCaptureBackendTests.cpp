#include "Platform/Audio/QtAudioCaptureBackend.h"
#include "Platform/Audio/WavFileInfo.h"
#include "Services/AudioRecordingService.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

const QString pipeSourceName = QStringLiteral("pipemic");

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// A private PulseAudio server whose only microphone is a pipe the test writes samples into, so
// what the capture receives is exactly what was written, with no idle start-up delay. Stopped
// by its PID when the test ends, whatever happened.
class PulseAudioWithPipeMicrophone {
public:
    PulseAudioWithPipeMicrophone()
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
                              .arg(pipeSourceName, pipePath()),
                      });
        if (!server_.waitForStarted(5000)) {
            problem_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
            return;
        }
        if (!waitUntil([this] { return QFile::exists(socketPath()) && QFile::exists(pipePath()); })
            || server_.state() != QProcess::Running) {
            problem_ = QStringLiteral("pulseaudio did not come up: ") + log();
        }
    }

    ~PulseAudioWithPipeMicrophone()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000)) {
                server_.kill();
                server_.waitForFinished(3000);
            }
        }
    }

    // Why the server is not there, or none when it is.
    const std::optional<QString>& problem() const { return problem_; }
    QString socketPath() const { return folder_.filePath(QStringLiteral("native")); }
    QString pipePath() const { return folder_.filePath(QStringLiteral("mic.fifo")); }
    QString log() const { return QString::fromLocal8Bit(folder_.readFile(QStringLiteral("pulseaudio.log"))); }

private:
    TemporaryFolder folder_;
    QProcess server_;
    std::optional<QString> problem_;
};

// A recognisable signal: a ramp that never repeats within a second.
QByteArray ramp(int sampleCount)
{
    QByteArray bytes;
    for (int index = 0; index < sampleCount; ++index) {
        const auto sample = static_cast<qint16>((index * 7) % 20000 - 10000);
        bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
    }
    return bytes;
}

}

TEST(QtAudioCaptureBackendTests, samples_written_to_the_microphone_right_after_the_start_are_in_the_recording)
{
    PulseAudioWithPipeMicrophone pulse;
    if (pulse.problem()) {
        GTEST_SKIP() << "Skipped: no PulseAudio server for the capture test: " << pulse.problem()->toStdString();
    }
    // Before the first use of Qt Multimedia, which connects once.
    qputenv("PULSE_SERVER", ("unix:" + pulse.socketPath()).toLocal8Bit());

    TemporaryFolder data;
    DefaultsStore defaults(data.filePath(QStringLiteral("defaults.json")));
    auto realBackend = std::make_unique<QtAudioCaptureBackend>();
    auto* backend = realBackend.get();
    const auto devices = backend->inputDevices();
    const auto pipe = std::find_if(devices.cbegin(), devices.cend(),
                                   [](const AudioInputDevice& device) { return device.uniqueID == pipeSourceName; });
    ASSERT_NE(pipe, devices.cend()) << "the pipe microphone is not listed; server log:\n" << pulse.log().toStdString();
    defaults.setValue(AudioRecordingService::selectedDeviceKey, pipeSourceName);
    AudioRecordingService service(std::move(realBackend), defaults, data.filePath(QStringLiteral("Tarvik")));
    ASSERT_EQ(service.selectedDeviceId(), pipeSourceName);

    QFile microphone(pulse.pipePath());
    ASSERT_TRUE(microphone.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QSignalSpy opened(&service, &AudioRecordingService::setupFinished);
    service.startRecording();
    ASSERT_TRUE(waitUntil([backend] { return backend->isCapturing(); }));
    // Spoken before the file is named: a fifth of a second.
    const QByteArray firstWords = ramp(3200);
    ASSERT_EQ(microphone.write(firstWords), firstWords.size());
    ASSERT_TRUE(opened.wait(5000));
    const QByteArray rest = ramp(8000).mid(firstWords.size());
    ASSERT_EQ(microphone.write(rest), rest.size());
    ASSERT_TRUE(waitUntil([&] { return service.liveWaveSamples().size() >= 2; }));

    const auto file = QCoro::waitFor(service.stopRecording(false));
    ASSERT_TRUE(file.has_value());
    const auto info = WavFileInfo::read(*file);
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.channelCount, 1);
    EXPECT_EQ(info.bitsPerSample, 16);
    QFile recording(*file);
    ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
    recording.seek(info.dataOffset);
    const QByteArray samples = recording.read(info.dataSize);
    EXPECT_TRUE(samples.contains(firstWords)) << "recorded " << samples.size() << " bytes without the first words";
}
