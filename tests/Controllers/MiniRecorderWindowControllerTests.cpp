#include "App/DesktopAccessibilityPermission.h"
#include "App/DictationKeyStateMachine.h"
#include "App/RecorderWindowControl.h"
#include "Constants/AppSignals.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "Controllers/PillRecordingControl.h"
#include "Controllers/RecorderPanelPlacement.h"
#include "FakeDictationDesktop.h"
#include "Services/AudioRecordingService.h"
#include "Services/Dictation/SpeechModelAvailability.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/RecorderPanelWindow.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A controller over a store in a temporary folder and a recorder on a fake microphone, its
// panel on the offscreen screen.
class MiniRecorderWindowControllerTest : public testing::Test {
protected:
    MiniRecorderWindowControllerTest()
    {
        auto fake = std::make_unique<FakeAudioCaptureBackend>();
        fake->devices = {{QStringLiteral("alsa_input.usb"), QStringLiteral("USB Microphone")}};
        microphone = fake.get();
        recorder = std::make_unique<AudioRecordingService>(std::move(fake), defaults, folder.path());
        QCoreApplication::processEvents();
        recorder->setSelectedDeviceId(QStringLiteral("alsa_input.usb"));
        controller = std::make_unique<MiniRecorderWindowController>(
            defaults, *recorder,
            [this](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
                auto pill = std::make_unique<MiniRecorderView>(defaults, *recorder, transcription, std::move(onCommit),
                                                               std::move(onCancel));
                if (attachToPill) {
                    attachToPill(*pill);
                }
                return pill;
            },
            fakeDesktop.desktop());
    }

    void alwaysShow(bool always)
    {
        defaults.setValue(QString::fromLatin1(MiniRecorderWindowController::alwaysShowIdlePillKey), always);
    }

    void placeAt(PillPosition position) { defaults.setValue(QString::fromLatin1(pillPositionKey), toRaw(position)); }

    static QPoint expectedOrigin(PillPosition position)
    {
        return RecorderPanelPlacement::origin(QGuiApplication::primaryScreen()->availableGeometry(),
                                              RecorderPanelWindow::contentSize, position);
    }

    RecorderPanelWindow& panel() { return *controller->panel(); }

    // Called on each pill the controller makes, before its panel is.
    std::function<void(MiniRecorderView&)> attachToPill;

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    FakeDictationDesktop fakeDesktop;
    TranscriptionManager transcription {nullptr, nullptr, defaults};
    FakeAudioCaptureBackend* microphone = nullptr;
    std::unique_ptr<AudioRecordingService> recorder;
    std::unique_ptr<MiniRecorderWindowController> controller;
};

}

TEST_F(MiniRecorderWindowControllerTest, IdlePanelIsMadeOnceAndShownOnlyWhenAlwaysShown)
{
    EXPECT_EQ(controller->panel(), nullptr) << "no panel before it is needed";
    controller->showIdleRecorder();
    ASSERT_NE(controller->panel(), nullptr);
    RecorderPanelWindow* first = controller->panel();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(panel().ignoresMouseEvents());
    EXPECT_EQ(panel().frameSize(), RecorderPanelWindow::contentSize);
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::bottomCenter));

    alwaysShow(true);
    placeAt(PillPosition::topLeft);
    controller->showIdleRecorder();
    EXPECT_EQ(controller->panel(), first);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::topLeft));
}

TEST_F(MiniRecorderWindowControllerTest, VisibilityPreferenceHidesAnIdlePillAtOnceButNeverOneInUse)
{
    controller->showIdleRecorder();
    alwaysShow(true);
    controller->applyIdleVisibilityPreference();
    EXPECT_TRUE(panel().isVisible()) << "turned on while idle";
    alwaysShow(false);
    controller->applyIdleVisibilityPreference();
    EXPECT_FALSE(panel().isVisible()) << "turned off while idle";

    alwaysShow(true);
    controller->applyIdleVisibilityPreference();
    panel().setIgnoresMouseEvents(false);
    alwaysShow(false);
    controller->applyIdleVisibilityPreference();
    EXPECT_TRUE(panel().isVisible()) << "turned off during a dictation";
}

TEST_F(MiniRecorderWindowControllerTest, PositionChangesWaitWhileTheMicrophoneRecords)
{
    alwaysShow(true);
    controller->showIdleRecorder();
    placeAt(PillPosition::centerRight);
    controller->applyPillPosition();
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::centerRight));

    recorder->startRecording();
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder->isRecording(); }, 5000));
    placeAt(PillPosition::topRight);
    controller->applyPillPosition();
    controller->handleScreenParametersChanged();
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::centerRight));
    (void)QCoro::waitFor(recorder->stopRecording(true));

    controller->handleScreenParametersChanged();
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::topRight)) << "the next idle placement";

    // A hidden panel is placed again when it is next shown.
    alwaysShow(false);
    controller->applyIdleVisibilityPreference();
    placeAt(PillPosition::bottomLeft);
    controller->applyPillPosition();
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::topRight));
    controller->showLanguageChangeFeedback();
    EXPECT_EQ(panel().frameOrigin(), expectedOrigin(PillPosition::bottomLeft));
}

// The pill's own recording control, taking the app's start, stop and cancel requests as the app
// wires it, on a chosen model that counts as downloaded and a pipeline that notes each recording
// it is handed: as transcribed, or as cancelled when the app's pipeline would drop its text. The
// dictation key reaches the controller as the app wires it.
class RecordingDotTest : public MiniRecorderWindowControllerTest {
protected:
    class DownloadedModels : public SpeechModelAvailability {
    public:
        bool isModelDownloaded(const QString&) const override { return isDownloaded; }
        bool isDownloaded = true;
    };

    RecordingDotTest()
    {
        defaults.setValue(SelectedModelWarmupService::selectedModelKey, QStringLiteral("ggml-base.en"));
        attachToPill = [this](MiniRecorderView& pill) {
            PillRecordingControl::Collaborators collaborators;
            collaborators.models = &models;
            collaborators.isTrusted = [] { return true; };
            collaborators.prepareWebApp = [](std::optional<qint64>, const std::optional<QString>&) {};
            collaborators.readers = {[](auto, auto) {}, [](auto&, auto) {}, [](auto&) {}, [](int, auto) {}};
            auto* control = new PillRecordingControl(
                pill, defaults, nullptr,
                [this, &pill](QString path) -> QCoro::Task<> {
                    (pill.cancelCommit ? cancelled : transcribed).append(path);
                    pill.setIsProcessing(false);
                    pill.onCancel()();
                    co_return;
                },
                collaborators, &pill);
            control->connectRequests(AppSignals::shared());
        };
        key.setRecorderControl(&keyRequests);
    }

    // Milliseconds on the key's clock, well past its zero.
    static DictationKeyStateMachine::Instant at(int milliseconds)
    {
        return std::chrono::seconds(100) + std::chrono::milliseconds(milliseconds);
    }

    DownloadedModels models;
    QStringList transcribed;
    QStringList cancelled;
    RecorderWindowControl keyRequests {*controller};
    DictationKeyStateMachine key {defaults, [this] { return recorder->isRecording(); }};
};

TEST_F(RecordingDotTest, AClickOnTheDotStartsARecordingWhenIdleAndStopsAndTranscribesItDuringOne)
{
    alwaysShow(true);
    controller->showIdleRecorder();
    ASSERT_NE(controller->panel(), nullptr);

    emit panel().dotClicked();
    EXPECT_TRUE(controller->pill()->isListening());
    ASSERT_TRUE(QTest::qWaitFor([this] { return microphone->isCapturing(); }, 10000)) << "no recording started";

    emit panel().dotClicked();
    ASSERT_TRUE(QTest::qWaitFor([this] { return transcribed.size() == 1; }, 10000))
        << "the recording was not transcribed";
    EXPECT_FALSE(controller->pill()->isListening());
    EXPECT_FALSE(recorder->isRecording());
}

TEST_F(MiniRecorderWindowControllerTest, TurnOnInThePillsAlertAsksThroughTheDesktopsRequest)
{
    DesktopAccessibilityPermission permission(fakeDesktop.desktop().requestAccessibilityPermission);
    controller->setAccessibilityPermissionRequester(&permission);
    controller->showIdleRecorder();
    ASSERT_NE(controller->panel(), nullptr);

    emit panel().accessibilityTurnOnRequested();
    EXPECT_EQ(fakeDesktop.calls(), QStringList {QStringLiteral("ask:force")});
}

TEST_F(MiniRecorderWindowControllerTest, LanguageNoticeShowsAHiddenPillUntilLongEnoughAfterTheLastSwitch)
{
    QList<std::optional<QString>> announced;
    const QMetaObject::Connection listening =
        QObject::connect(&AppSignals::shared(), &AppSignals::recordingLanguageChanged,
                         [&announced](const std::optional<QString>& language) { announced.append(language); });
    QSignalSpy ended(&AppSignals::shared(), &AppSignals::recordingLanguageFeedbackEnded);
    controller->showLanguageChangeFeedback();
    ASSERT_NE(controller->panel(), nullptr);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(panel().ignoresMouseEvents());
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0), std::nullopt) << "no language stored";

    QTest::qWait(500);
    defaults.setValue(QStringLiteral("transcriptionLanguage"), QStringLiteral("no"));
    QElapsedTimer sinceLastSwitch;
    sinceLastSwitch.start();
    controller->showLanguageChangeFeedback();
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced.at(1), QStringLiteral("no"));

    ASSERT_TRUE(ended.wait(5000));
    EXPECT_GE(sinceLastSwitch.elapsed(), MiniRecorderWindowController::languageFeedbackMilliseconds);
    EXPECT_FALSE(panel().isVisible()) << "hidden again: the idle pill is not always shown";
    QTest::qWait(300);
    EXPECT_EQ(ended.count(), 1) << "the earlier end was replaced, not added";
    QObject::disconnect(listening);
}

TEST_F(MiniRecorderWindowControllerTest, LanguageNoticeEndLeavesAStartedDictationAlone)
{
    QSignalSpy ended(&AppSignals::shared(), &AppSignals::recordingLanguageFeedbackEnded);
    controller->showLanguageChangeFeedback();
    ASSERT_TRUE(controller->dictationSession().begin(QStringLiteral("org.example.Editor"), 42));
    QTest::qWait(MiniRecorderWindowController::languageFeedbackMilliseconds + 400);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(controller->dictationSession().isActive());
}

TEST_F(RecordingDotTest, ACombinationWithTheDictationKeyPressedAgainWhileTheStopWaitsLeavesTheDictation)
{
    key.keyChanged(true, at(0));
    ASSERT_TRUE(QTest::qWaitFor([this] { return microphone->isCapturing(); }, 10000)) << "no recording started";
    // A short dictation: the stop waits for the shortest recording, and the microphone records on.
    key.keyChanged(false, at(100));
    ASSERT_TRUE(recorder->isRecording());
    // Right Alt is AltGr on many layouts: "€" typed right after letting the key go.
    key.keyChanged(true, at(150));
    key.otherKeyPressed(at(200));
    key.keyChanged(false, at(250));

    ASSERT_TRUE(QTest::qWaitFor([this] { return transcribed.size() + cancelled.size() == 1; }, 10000))
        << "the recording was never handed on";
    EXPECT_EQ(transcribed.size(), 1) << "the dictation was cancelled instead of transcribed";
    EXPECT_FALSE(recorder->isRecording());
}

TEST_F(RecordingDotTest, ACombinationWhileTheKeysStartIsRefusedLeavesTheRefusalShown)
{
    models.isDownloaded = false;
    const QString refusal = QStringLiteral("Model not downloaded");

    key.keyChanged(true, at(0));
    ASSERT_EQ(controller->pill()->statusMessage(), refusal);
    key.otherKeyPressed(at(100));
    key.keyChanged(false, at(200));
    EXPECT_EQ(controller->pill()->statusMessage(), refusal);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller->dictationSession().isActive(); }, 10000))
        << "the refusal did not end the dictation";
    EXPECT_FALSE(recorder->isRecording());
}
