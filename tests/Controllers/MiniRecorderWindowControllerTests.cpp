#include "Constants/AppSignals.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "Controllers/RecorderPanelPlacement.h"
#include "FakeDictationDesktop.h"
#include "Services/AudioRecordingService.h"
#include "Services/FakeAudioCaptureBackend.h"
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
                return std::make_unique<MiniRecorderView>(defaults, *recorder, transcription, std::move(onCommit),
                                                          std::move(onCancel));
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
