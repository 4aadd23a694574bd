#include "App/DictationKeyMonitor.h"
#include "App/DictationRecorderControl.h"
#include "Platform/Audio/QtAudioCaptureBackend.h"
#include "Platform/Audio/WavFileInfo.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Services/AudioRecordingService.h"
#include "Support/FakeInput.h"
#include "Support/PulseAudioPipeMicrophone.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <qcoro/qcorotask.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int sampleRate = 16000;
constexpr int samplesPerPeriod = sampleRate / 100;
constexpr std::int64_t noTone = std::numeric_limits<std::int64_t>::max();

// The tone's sample at an offset from its start: a ramp that repeats only every 20000 samples
// and is never silent, so any stretch of it says where in the tone it lies.
qint16 toneSample(std::int64_t offset)
{
    const auto sample = static_cast<qint16>((offset * 7) % 20000 - 10000);
    return sample == 0 ? qint16(1) : sample;
}

// Plays the pipe microphone as a real one delivers: silence, then the tone from a chosen sample
// on, in periods of 10 ms, each written once its time has passed.
class RealTimeMicrophone {
public:
    explicit RealTimeMicrophone(const QString& pipe)
        : descriptor_(::open(QFile::encodeName(pipe).constData(), O_WRONLY))
        , started_(Clock::now())
        , writer_([this] { run(); })
    {
    }

    ~RealTimeMicrophone()
    {
        isRunning_ = false;
        writer_.join();
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    bool isOpen() const { return descriptor_ >= 0; }

    // The tone begins at the sample being spoken now.
    void startToneNow()
    {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_);
        toneStart_ = elapsed.count() * sampleRate / 1000000;
    }

private:
    void run()
    {
        std::vector<qint16> period(samplesPerPeriod);
        for (std::int64_t position = 0; isRunning_ && descriptor_ >= 0; position += samplesPerPeriod) {
            std::this_thread::sleep_until(
                started_ + std::chrono::microseconds((position + samplesPerPeriod) * 1000000 / sampleRate));
            const std::int64_t toneStart = toneStart_;
            for (int index = 0; index < samplesPerPeriod; ++index) {
                const std::int64_t sample = position + index;
                period[std::size_t(index)] = sample >= toneStart ? toneSample(sample - toneStart) : qint16(0);
            }
            if (::write(descriptor_, period.data(), period.size() * sizeof(qint16)) < 0) {
                return;
            }
        }
    }

    int descriptor_;
    Clock::time_point started_;
    std::atomic<std::int64_t> toneStart_ = noTone;
    std::atomic<bool> isRunning_ = true;
    std::thread writer_;
};

// Starts and stops the recorder as the pill does when the dictation key asks.
class RecorderStarter : public DictationRecorderControl {
public:
    explicit RecorderStarter(AudioRecordingService& recorder)
        : recorder_(recorder)
    {
    }
    void startRecording() override { recorder_.startRecording(); }
    void stopRecording() override { isStopRequested = true; }
    void cancelRecording() override { isStopRequested = true; }
    void showLanguageChangeFeedback() override { }

    bool isStopRequested = false;

private:
    AudioRecordingService& recorder_;
};

std::vector<qint16> recordedSamples(const QString& path)
{
    const WavFileInfo info = WavFileInfo::read(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(info.dataOffset)) {
        return {};
    }
    const QByteArray bytes = file.read(info.dataSize);
    std::vector<qint16> samples(std::size_t(bytes.size()) / sizeof(qint16));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(qint16));
    return samples;
}

// Where the recording's first sample lies in the tone: its offset from the tone's start, or
// none when the recording does not begin inside the tone.
std::optional<std::int64_t> toneOffsetOf(const std::vector<qint16>& samples)
{
    constexpr std::size_t probe = 32;
    if (samples.size() < probe) {
        return std::nullopt;
    }
    for (std::int64_t offset = 0; offset < 20000; ++offset) {
        bool matches = true;
        for (std::size_t index = 0; index < probe && matches; ++index) {
            matches = samples[index] == toneSample(offset + std::int64_t(index));
        }
        if (matches) {
            return offset;
        }
    }
    return std::nullopt;
}

}

// The dictation key pressed through XTest on the display, the real key watch, and the recorder
// on a PulseAudio microphone that starts speaking at the moment of the key-down.
TEST(FirstWordCaptureDesktopTest, ToneSpokenAtTheKeyDownIsRecordedWithoutAGapFromItsFirstCapturedSample)
{
    FakeInput input;
    if (!input.isAvailable()) {
        GTEST_SKIP() << "needs an X display with XTest (run under scripts/with-desktop-session.sh)";
    }
    PulseAudioPipeMicrophone pulse;
    if (pulse.problem()) {
        GTEST_SKIP() << "no PulseAudio server for the capture: " << pulse.problem()->toStdString();
    }
    pulse.useInThisProcess();

    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    defaults.setValue(AudioRecordingService::selectedDeviceKey, PulseAudioPipeMicrophone::sourceName);
    auto backend = std::make_unique<QtAudioCaptureBackend>();
    QtAudioCaptureBackend* capture = backend.get();
    AudioRecordingService recorder(std::move(backend), defaults, folder.filePath(QStringLiteral("Tarvik")));
    ASSERT_EQ(recorder.selectedDeviceId(), PulseAudioPipeMicrophone::sourceName) << pulse.log().toStdString();
    RecorderStarter starter(recorder);
    X11RawInputReader reader;
    DictationKeyMonitor monitor(reader, defaults, [&] { return recorder.isRecording(); });
    monitor.setRecorderControl(&starter);
    monitor.setupHotkeyMonitoring();

    RealTimeMicrophone microphone(pulse.pipePath());
    ASSERT_TRUE(microphone.isOpen());
    ASSERT_TRUE(pulse.listenContinuously()) << "no listener on the microphone; server log:\n"
                                            << pulse.log().toStdString();
    // The microphone has been speaking for a while before the key goes down.
    QTest::qWait(300);

    microphone.startToneNow();
    input.key(QStringLiteral("RALT"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->isCapturing(); }, 10000)) << "the key never started a recording";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.liveWaveSamples().isEmpty(); }, 10000))
        << "no sound arrived; server log:\n"
        << pulse.log().toStdString();
    QTest::qWait(500);
    input.key(QStringLiteral("RALT"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return starter.isStopRequested; }, 10000)) << "the key-up was not seen";
    const std::optional<QString> file = QCoro::waitFor(recorder.stopRecording(false));
    ASSERT_TRUE(file.has_value());

    const std::vector<qint16> samples = recordedSamples(*file);
    const auto firstTone = std::find_if(samples.cbegin(), samples.cend(), [](qint16 sample) { return sample != 0; });
    ASSERT_NE(firstTone, samples.cend()) << "the recording holds " << samples.size() << " silent samples";
    const std::vector<qint16> fromTone(firstTone, samples.cend());
    const std::optional<std::int64_t> offset = toneOffsetOf(fromTone);
    ASSERT_TRUE(offset.has_value()) << "the recording does not hold the tone";
    std::size_t gap = 0;
    while (gap < fromTone.size() && fromTone[gap] == toneSample(*offset + std::int64_t(gap))) {
        ++gap;
    }
    EXPECT_EQ(gap, fromTone.size()) << "the tone breaks off after " << gap << " of " << fromTone.size() << " samples";

    // Silence before the tone was captured before the key went down; else the tone's head is what was lost.
    const double delayMilliseconds = firstTone == samples.cbegin()
        ? double(*offset) * 1000.0 / sampleRate
        : -double(firstTone - samples.cbegin()) * 1000.0 / sampleRate;
    RecordProperty("keyDownToFirstSampleMilliseconds", std::to_string(delayMilliseconds));
    std::cout << "key-down to first captured sample: " << delayMilliseconds << " ms (goal 50 ms)\n";
    EXPECT_TRUE(firstTone == samples.cbegin() || *offset == 0) << "silence, then the tone from its sample " << *offset;
    // The goal is for the benchmark's quiet machine; a loaded test machine opens the capture
    // slowly, but two seconds lose the first words whatever the load.
    EXPECT_LT(delayMilliseconds, 2000.0);
}
