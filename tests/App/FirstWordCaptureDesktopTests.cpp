#include "App/DictationKeyMonitor.h"
#include "App/DictationRecorderControl.h"
#include "Platform/Audio/QtAudioCaptureBackend.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Services/AudioRecordingService.h"
#include "Support/FakeInput.h"
#include "Support/PulseAudioPipeMicrophone.h"
#include "Support/TemporaryFolder.h"
#include "Support/ToneMicrophone.h"
#include "Utilities/DefaultsStore.h"

#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <qcoro/qcorotask.h>

namespace {

// Starts and stops the recorder as the pill does when the dictation key asks.
class RecorderStarter : public DictationRecorderControl {
public:
    explicit RecorderStarter(AudioRecordingService& recorder)
        : recorder_(recorder)
    {
    }
    bool startRecording() override
    {
        recorder_.startRecording();
        return true;
    }
    void stopRecording() override { isStopRequested = true; }
    void cancelRecording() override { isStopRequested = true; }
    void showLanguageChangeFeedback() override { }

    bool isStopRequested = false;

private:
    AudioRecordingService& recorder_;
};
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
    monitor.setCaptureAhead({
        .open = [&] { recorder.openCaptureAhead(); },
        .release = [&] { recorder.stopSessionIfIdle(); },
    });
    monitor.setupHotkeyMonitoring();

    ToneMicrophone microphone(pulse.pipePath());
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

    const ToneMicrophone::RecordingStart start = ToneMicrophone::recordingStart(*file);
    EXPECT_FALSE(start.fault) << start.fault.value_or(QString()).toStdString();
    const double delayMilliseconds = start.keyDownToFirstSampleMilliseconds;
    RecordProperty("keyDownToFirstSampleMilliseconds", std::to_string(delayMilliseconds));
    std::cout << "key-down to first captured sample: " << delayMilliseconds << " ms (goal 50 ms)\n";
    // The goal is measured by bench_FirstWordCapture over fresh starts of the app; a loaded test
    // machine opens the capture slowly, but two seconds lose the first words whatever the load.
    EXPECT_LT(delayMilliseconds, 2000.0);
}
