#include "App/DictationKeyStateMachine.h"
#include "App/DictationRecorderControl.h"
#include "Views/Overlays/MiniRecorderViewFixture.h"
#include "Models/DictationRecord.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Controllers/PillRecordingControl.h"
#include "Services/Dictation/SpeechModelAvailability.h"

#include <QFile>
#include <QTest>
#include <qcoro/qcorotimer.h>

namespace {

constexpr int pillPatience = 10'000;
const QString pillWhisperModel = QStringLiteral("ggml-base.en");
const QString stopping = QStringLiteral("Stopping transcription...");

class FakeModels : public SpeechModelAvailability {
public:
    bool isModelDownloaded(const QString& variant) const override { return downloaded.contains(variant); }
    QStringList downloaded {pillWhisperModel};
};

// A pill with handlers that count, a recording control over it with no field readers, and a
// pipeline that notes each recording and ends the dictation as the real one does, after a
// transcription that lasts while the test holds it.
class PillRecordingControlTest : public MiniRecorderViewTest {
protected:
    PillRecordingControlTest()
    {
        defaults.setValue(SelectedModelWarmupService::selectedModelKey, pillWhisperModel);
        handled = std::make_unique<MiniRecorderView>(
            defaults, *recorder, manager,
            [this](const QString&, const std::optional<QString>&, const std::optional<DictationRecord>&) { ++commits; },
            [this] { ++cancels; });
        PillRecordingControl::Collaborators collaborators;
        collaborators.models = &models;
        collaborators.isTrusted = [this] { return trusted; };
        collaborators.prepareWebApp = [](std::optional<qint64>, const std::optional<QString>&) {};
        collaborators.readers = {[](auto, auto) {}, [](auto&, auto) {}, [](auto&) {}, [](int, auto) {}};
        control = std::make_unique<PillRecordingControl>(*handled, defaults, nullptr, pipeline(), collaborators);
    }

    PillRecordingControl::Pipeline pipeline()
    {
        return [this](QString path) -> QCoro::Task<> {
            recordings.append(path);
            while (holdsTranscription) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            }
            committedWith.push_back(handled->cancelCommit);
            if (handled->cancelCommit) {
                handled->setIsProcessing(false);
                handled->onCancel()();
            } else {
                handled->onCommit()("text", std::nullopt, std::nullopt);
                handled->setIsProcessing(false);
            }
            co_return;
        };
    }

    // Starts a recording and waits until the microphone really records into a file.
    void record()
    {
        control->handleStartRequest(std::nullopt);
        ASSERT_TRUE(handled->isListening());
        ASSERT_TRUE(QTest::qWaitFor([this] { return microphone->isCapturing(); }, pillPatience));
    }

    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, pillPatience); }

    FakeModels models;
    bool holdsTranscription = false;
    bool trusted = true;
    int commits = 0;
    int cancels = 0;
    QStringList recordings;
    std::vector<bool> committedWith;
    std::unique_ptr<MiniRecorderView> handled;
    std::unique_ptr<PillRecordingControl> control;
};

}

TEST_F(PillRecordingControlTest, AStartWithoutAUsableModelIsRefusedForTwoSeconds)
{
    struct Case {
        QString selected;
        QString message;
    };
    for (const Case& test : {Case {"", "No model selected"}, Case {"ggml-large-v3", "Model not downloaded"}}) {
        SCOPED_TRACE(test.message.toStdString());
        cancels = 0;
        defaults.setValue(SelectedModelWarmupService::selectedModelKey, test.selected);
        control->handleStartRequest(std::nullopt);
        EXPECT_TRUE(handled->isProcessing());
        EXPECT_EQ(handled->statusMessage(), test.message);
        EXPECT_FALSE(handled->isListening());
        ASSERT_TRUE(waitFor([this] { return cancels == 1; }));
        EXPECT_FALSE(handled->isProcessing());
        EXPECT_EQ(microphone->startCount, 0);
    }
}

TEST_F(PillRecordingControlTest, RequestsWhileIdle)
{
    control->stopAndTranscribe();
    control->handleEscape();
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(handled->cancelCommit);
    control->cancelRecording();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(recordings.isEmpty());
}

TEST_F(PillRecordingControlTest, RequestsWhileRecording)
{
    // Stop: the recording goes to the pipeline and is committed.
    record();
    control->stopAndTranscribe();
    ASSERT_TRUE(waitFor([this] { return commits == 1; }));
    EXPECT_EQ(recordings.size(), 1);
    EXPECT_FALSE(handled->isListening());

    // Cancel: the recording is thrown away.
    record();
    control->cancelRecording();
    ASSERT_TRUE(waitFor([this] { return cancels == 1; }));
    EXPECT_EQ(recordings.size(), 1);
    EXPECT_FALSE(microphone->isCapturing());
    EXPECT_EQ(handled->statusMessage(), "Transcribing...");

    // Escape: the recording is kept and processed, never committed.
    record();
    control->handleEscape();
    ASSERT_TRUE(waitFor([this] { return cancels == 2; }));
    EXPECT_EQ(recordings.size(), 2);
    EXPECT_EQ(committedWith.back(), true);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(QFile::exists(recordings.back()));
}

TEST_F(PillRecordingControlTest, RequestsWhileProcessing)
{
    for (const auto& request : std::vector<std::function<void()>> {[this] { control->cancelRecording(); },
                                                                   [this] { control->handleEscape(); }}) {
        handled->cancelCommit = false;
        handled->setIsProcessing(true);
        handled->setStatusMessage("Rewriting text locally…");
        request();
        EXPECT_TRUE(handled->cancelCommit);
        EXPECT_EQ(handled->statusMessage(), stopping);
        EXPECT_EQ(cancels, 0);
    }
    control->stopAndTranscribe();
    control->handleStartRequest(std::nullopt);
    EXPECT_FALSE(handled->isListening());
    EXPECT_TRUE(recordings.isEmpty());
}

TEST_F(PillRecordingControlTest, EscapeRightAfterAStopKeepsOnePipelineAndOneCancel)
{
    record();
    control->stopAndTranscribe();
    EXPECT_TRUE(control->isStopping());
    control->handleEscape();
    control->stopAndTranscribe();
    control->cancelRecording();
    EXPECT_EQ(handled->statusMessage(), stopping);
    ASSERT_TRUE(waitFor([this] { return cancels == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(recordings.size(), 1);
    EXPECT_EQ(committedWith, std::vector({true}));
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(control->isStopping());
}

TEST_F(PillRecordingControlTest, ADictationKeyCombinationDuringTranscriptionLeavesTheDictationToBeCommitted)
{
    // The dictation key in hold mode, its requests reaching this pill as the recorder window
    // controller passes them on.
    class KeyRequests : public DictationRecorderControl {
    public:
        KeyRequests(PillRecordingControl& control, const MiniRecorderView& pill)
            : control_(control)
            , pill_(pill)
        {
        }
        // The controller refuses a start until the dictation before has been committed.
        bool startRecording() override
        {
            const bool isIdle = !pill_.isListening() && !pill_.isProcessing();
            control_.handleStartRequest(std::nullopt);
            return isIdle;
        }
        void stopRecording() override { control_.stopAndTranscribe(); }
        void cancelRecording() override { control_.cancelRecording(); }
        void showLanguageChangeFeedback() override { }

    private:
        PillRecordingControl& control_;
        const MiniRecorderView& pill_;
    };
    KeyRequests requests(*control, *handled);
    DictationKeyStateMachine key(defaults, [this] { return recorder->isRecording(); });
    key.setRecorderControl(&requests);
    const auto at = [](int milliseconds) {
        return std::chrono::seconds(100) + std::chrono::milliseconds(milliseconds);
    };
    holdsTranscription = true;

    key.keyChanged(true, at(0));
    ASSERT_TRUE(waitFor([this] { return microphone->isCapturing(); }));
    key.keyChanged(false, at(2000));
    ASSERT_TRUE(waitFor([this] { return recordings.size() == 1; })) << "the recording went to transcription";
    // Right Alt is AltGr on many layouts: "€" typed right after dictating.
    key.keyChanged(true, at(2500));
    key.otherKeyPressed(at(2600));
    key.keyChanged(false, at(2700));
    holdsTranscription = false;

    ASSERT_TRUE(waitFor([this] { return commits + cancels > 0; }));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(committedWith, std::vector({false}));
    EXPECT_EQ(recordings.size(), 1) << "the press during transcription started nothing";
}

TEST_F(PillRecordingControlTest, AStopWithoutAModelReleasesTheMicrophoneBeforeItsNotice)
{
    record();
    defaults.setValue(SelectedModelWarmupService::selectedModelKey, QString());
    control->stopAndTranscribe();
    ASSERT_TRUE(waitFor([this] { return !microphone->isCapturing() && !handled->isListening(); }));
    EXPECT_EQ(handled->statusMessage(), "No transcription model selected. Open Models to download one.");
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(cancels, 0);
    ASSERT_TRUE(waitFor([this] { return cancels == 1; }));
    EXPECT_TRUE(recordings.isEmpty());
}

TEST_F(PillRecordingControlTest, TheAccessibilityAlertIsRaisedOnceAndTheRecordingGoesOn)
{
    trusted = false;
    record();
    EXPECT_TRUE(handled->showAccessibilityWarning());
    EXPECT_TRUE(handled->hasShownAccessibilityWarning());
    control->cancelRecording();
    ASSERT_TRUE(waitFor([this] { return cancels == 1; }));
    handled->setShowAccessibilityWarning(false);
    record();
    EXPECT_FALSE(handled->showAccessibilityWarning());
    control->cancelRecording();
    ASSERT_TRUE(waitFor([this] { return cancels == 2; }));
}
