#include "Models/AIModel.h"
#include "Models/HotkeyOption.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/LogCapture.h"
#include "Views/Overlays/MiniRecorderViewFixture.h"

#include <QDir>
#include <QSignalSpy>

using Phase = MiniRecorderView::RecorderPhase;

namespace {

const QString tiny = QStringLiteral("openai_whisper-tiny");
const QString small = QStringLiteral("openai_whisper-small.en");

}

TEST_F(MiniRecorderViewTest, TheModeChipShowsHoldOrToggleAndChecksOnlyTheStoredMode)
{
    struct Case {
        int mode;
        RecorderChip chip;
        QStringList checked;
    };
    const Case cases[] = {
        {0, {"hand.tap.fill", "Hold", "Recording mode"}, {"Hold to talk"}},
        {1, {"repeat.1", "Toggle", "Recording mode"}, {"Toggle on / off"}},
        {2, {"repeat.1", "Toggle", "Recording mode"}, {}},
    };
    for (const Case& c : cases) {
        defaults.setValue(HotkeySettings::recordingModeKey, c.mode);
        EXPECT_EQ(pill->modeChip(), c.chip) << c.mode;
        EXPECT_EQ(titles(pill->modeMenu()), (QStringList {"Hold to talk", "Toggle on / off"}));
        EXPECT_EQ(checkedTitles(pill->modeMenu()), c.checked) << c.mode;
    }

    pill->trigger(itemTitled(pill->modeMenu(), "Hold to talk"));
    EXPECT_EQ(pill->recordingMode(), 0);
    EXPECT_TRUE(HotkeySettings::isHoldMode(defaults));
    pill->trigger(itemTitled(pill->modeMenu(), "Toggle on / off"));
    EXPECT_EQ(defaults.integerValue(HotkeySettings::recordingModeKey), 1);
}

TEST_F(MiniRecorderViewTest, TheMicrophoneChipShowsTheFirstWordOfTheChosenInput)
{
    ASSERT_EQ(recorder->selectedDeviceId(), builtInMicrophone.uniqueID);
    EXPECT_EQ(pill->currentInputDeviceName(), "Built-in Audio Analog Stereo");
    EXPECT_EQ(pill->micChip(), (RecorderChip {"mic.fill", "Built-in", "Microphone: Built-in Audio Analog Stereo"}));
    EXPECT_EQ(titles(pill->micMenu()),
              (QStringList {"Built-in Audio Analog Stereo", "Headset Microphone", "—", "Refresh inputs"}));
    EXPECT_EQ(checkedTitles(pill->micMenu()), QStringList {"Built-in Audio Analog Stereo"});
}

TEST_F(MiniRecorderViewTest, WithoutInputsTheChipSaysNoAndTheMenuOffersOnlyARefresh)
{
    useMicrophones({});
    EXPECT_EQ(pill->micChip(), (RecorderChip {"mic.fill", "No", "Microphone: No input selected"}));
    const QList<RecorderMenuItem> menu = pill->micMenu();
    EXPECT_EQ(titles(menu), (QStringList {"No input devices found", "—", "Refresh inputs"}));
    EXPECT_FALSE(menu.first().enabled);
    EXPECT_TRUE(checkedTitles(menu).isEmpty());

    // An input plugged in shows up after a refresh.
    QSignalSpy deviceChanges(pill.get(), &MiniRecorderView::inputDevicesChanged);
    microphone->devices.append(headsetMicrophone);
    pill->trigger(itemTitled(menu, "Refresh inputs"));
    ASSERT_TRUE(eventually([&] { return pill->micChip().text == "Headset"; }));
    EXPECT_FALSE(deviceChanges.isEmpty());
}

TEST_F(MiniRecorderViewTest, ChoosingTheChosenMicrophoneDoesNothingAlsoDuringARecording)
{
    pill->setIsListening(true);
    recorder->startRecording();
    const int selections = microphone->selectCount;

    pill->trigger(itemTitled(pill->micMenu(), "Built-in Audio Analog Stereo"));

    EXPECT_EQ(microphone->selectCount, selections);
    EXPECT_TRUE(pill->isListening());
    EXPECT_FALSE(pill->isProcessing());
    EXPECT_EQ(pill->statusMessage(), "Transcribing...");
    EXPECT_TRUE(recorder->isRecording());
    awaitTask(recorder->stopRecording(true));
}

TEST_F(MiniRecorderViewTest, ChoosingAnotherMicrophoneWhileIdleOnlyChangesTheInput)
{
    pill->trigger(itemTitled(pill->micMenu(), "Headset Microphone"));
    EXPECT_EQ(recorder->selectedDeviceId(), headsetMicrophone.uniqueID);
    EXPECT_EQ(defaults.stringValue(AudioRecordingService::selectedDeviceKey), headsetMicrophone.uniqueID);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(pill->displayPhase(), Phase::idle);
    EXPECT_EQ(pill->micChip().text, "Headset");
}

TEST_F(MiniRecorderViewTest, SwitchingTheMicrophoneDuringARecordingDropsTheAudioAndRecordsAgainOnTheNewInput)
{
    pill->setIsListening(true);
    recorder->startRecording();
    QSignalSpy opened(recorder.get(), &AudioRecordingService::setupFinished);
    ASSERT_TRUE(opened.wait(5000));
    const QString firstFile = *recorder->currentFileURL();

    QStringList calls;
    QObject::connect(recorder.get(), &AudioRecordingService::isRecordingChanged,
                     [&] { calls.append(recorder->isRecording() ? "start" : "stop"); });
    QObject::connect(recorder.get(), &AudioRecordingService::selectedDeviceIdChanged,
                     [&] { calls.append("set " + recorder->selectedDeviceId().value_or(QString())); });

    auto switching = launch(pill->selectAudioDevice(headsetMicrophone.uniqueID));
    EXPECT_FALSE(pill->isListening());
    EXPECT_TRUE(pill->isProcessing());
    EXPECT_EQ(pill->statusMessage(), "Switching input...");
    EXPECT_EQ(pill->displayPhase(), Phase::processing);

    ASSERT_TRUE(QTest::qWaitFor([&] { return switching->isDone; }, 5000));
    EXPECT_EQ(calls, (QStringList {"stop", "set " + headsetMicrophone.uniqueID, "start"}));
    EXPECT_FALSE(QFile::exists(firstFile));
    EXPECT_TRUE(pill->isListening());
    EXPECT_FALSE(pill->isProcessing());
    EXPECT_EQ(pill->displayPhase(), Phase::recording);
    // The status text stays as the switch left it.
    EXPECT_EQ(pill->statusMessage(), "Switching input...");
    EXPECT_EQ(microphone->selectedDevice, headsetMicrophone.uniqueID);
    EXPECT_TRUE(recorder->isRecording());
    ASSERT_TRUE(opened.wait(5000));
    awaitTask(recorder->stopRecording(true));
}

TEST_F(MiniRecorderViewTest, TheModelMenuListsTheWholeCatalogueAndChecksTheChosenModel)
{
    defaults.setValue(SelectedModelWarmupService::selectedModelKey, small);
    const QList<RecorderMenuItem> menu = pill->modelSelectionMenu();
    const auto catalogue = AIModel::catalogModels(defaults);
    ASSERT_EQ(std::size_t(menu.size()), catalogue.size());
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        EXPECT_EQ(menu[qsizetype(index)].title, catalogue[index].name);
        EXPECT_EQ(menu[qsizetype(index)].value, catalogue[index].variant);
        EXPECT_EQ(menu[qsizetype(index)].checked, catalogue[index].variant == small);
    }
}

TEST_F(MiniRecorderViewTest, ChoosingAModelPreloadsItWhileThePillShowsWarming)
{
    LogCapture log;
    auto choice = launch(pill->selectModel(tiny));
    EXPECT_EQ(pill->selectedModel(), tiny);
    EXPECT_TRUE(pill->isWarmingUp());
    EXPECT_EQ(pill->displayPhase(), Phase::warming);
    EXPECT_EQ(checkedTitles(pill->modelSelectionMenu()).size(), 1);

    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));
    whisper.finish();
    ASSERT_TRUE(eventually([&] { return choice->isDone; }));
    EXPECT_FALSE(pill->isWarmingUp());
    EXPECT_EQ(pill->displayPhase(), Phase::idle);
    EXPECT_TRUE(log.contains("🔍 Model pre-loaded after switch: " + tiny));

    // The chosen model again changes nothing.
    auto again = launch(pill->selectModel(tiny));
    EXPECT_TRUE(again->isDone);
    EXPECT_FALSE(pill->isWarmingUp());
    EXPECT_EQ(whisper.loads, QStringList {tiny});
}

TEST_F(MiniRecorderViewTest, AFailedPreloadIsLoggedAndEndsTheWarming)
{
    LogCapture log;
    auto choice = launch(pill->selectModel(tiny));
    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));
    whisper.finish(std::make_exception_ptr(FakeEngineError("not enough memory")));
    ASSERT_TRUE(eventually([&] { return choice->isDone; }));
    EXPECT_FALSE(choice->failure);
    EXPECT_FALSE(pill->isWarmingUp());
    EXPECT_EQ(pill->displayPhase(), Phase::idle);
    EXPECT_TRUE(log.contains("🔍 Model pre-load failed: not enough memory"));
    EXPECT_EQ(pill->selectedModel(), tiny);
}

TEST_F(MiniRecorderViewTest, TwoQuickModelChoicesStartTwoLoadsAndEachClearsTheWarmingFlag)
{
    auto first = launch(pill->selectModel(tiny));
    auto second = launch(pill->selectModel(small));
    EXPECT_EQ(pill->selectedModel(), small);
    EXPECT_TRUE(pill->isWarmingUp());

    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));
    whisper.finish();
    ASSERT_TRUE(eventually([&] { return first->isDone; }));
    // The first load's end clears the flag; the second load still shows as warming.
    EXPECT_FALSE(pill->isWarmingUp());
    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));
    EXPECT_EQ(pill->displayPhase(), Phase::warming);
    EXPECT_FALSE(second->isDone);

    whisper.finish();
    ASSERT_TRUE(eventually([&] { return second->isDone; }));
    EXPECT_FALSE(pill->isWarmingUp());
    EXPECT_EQ(pill->displayPhase(), Phase::idle);
    EXPECT_EQ(whisper.loads, (QStringList {tiny, small}));
}
