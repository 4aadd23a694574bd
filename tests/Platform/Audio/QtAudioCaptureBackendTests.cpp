#include "Platform/Audio/QtAudioCaptureBackend.h"
#include "Platform/Audio/WavFileInfo.h"
#include "Services/AudioRecordingService.h"
#include "Support/PulseAudioPipeMicrophone.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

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
    PulseAudioPipeMicrophone pulse;
    if (pulse.problem()) {
        GTEST_SKIP() << "Skipped: no PulseAudio server for the capture test: " << pulse.problem()->toStdString();
    }
    pulse.useInThisProcess();

    TemporaryFolder data;
    DefaultsStore defaults(data.filePath(QStringLiteral("defaults.json")));
    auto realBackend = std::make_unique<QtAudioCaptureBackend>();
    auto* backend = realBackend.get();
    const auto devices = backend->inputDevices();
    const auto pipe = std::find_if(devices.cbegin(), devices.cend(), [](const AudioInputDevice& device) {
        return device.uniqueID == PulseAudioPipeMicrophone::sourceName;
    });
    ASSERT_NE(pipe, devices.cend()) << "the pipe microphone is not listed; server log:\n" << pulse.log().toStdString();
    defaults.setValue(AudioRecordingService::selectedDeviceKey, PulseAudioPipeMicrophone::sourceName);
    AudioRecordingService service(std::move(realBackend), defaults, data.filePath(QStringLiteral("Tarvik")));
    ASSERT_EQ(service.selectedDeviceId(), PulseAudioPipeMicrophone::sourceName);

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
