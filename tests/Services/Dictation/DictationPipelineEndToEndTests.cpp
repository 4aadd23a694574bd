#include "Models/DictationRecord.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Whisper/WhisperEngine.h"
#include "Services/AudioRecordingService.h"
#include "Services/Dictation/DictationPipeline.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/HistoryService.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/RewritingServiceFixture.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TaskLaunch.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Services/Transcription/WhisperService.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Views/Overlays/MiniRecorderView.h"

#include <QDir>
#include <QFile>
#include <QTest>

TEST(DictationPipelineEndToEnd, AMicroWhisperModelTurnsTheFixtureRecordingIntoAHistoryEntry)
{
    Speech::setNumericThreadCount(2);
    const QString variant = QStringLiteral("openai_whisper-base.en");
    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath("defaults.json"));
    defaults.setValue(SelectedModelWarmupService::selectedModelKey, variant);
    const QString modelFolder = folder.filePath("data/models/ggerganov/whisper.cpp/" + variant);
    QDir().mkpath(modelFolder);
    QFile::link(generatedWhisperModel("micro", true, "f32"), modelFolder + "/ggml-base.en.bin");
    const QString recording = folder.filePath("recording.wav");
    QFile::copy(speechFixturePath("hello-16k.wav"), recording);

    WhisperService whisper(defaults, folder.filePath("data"), {}, {},
                           // Random weights decode every window at every temperature: short windows
                           // keep the real engine quick.
                           [](const Speech::WhisperEngine& engine, std::span<const float> samples,
                              Speech::WhisperDecodingOptions options) {
                               options.sampleLength = 8;
                               return engine.transcribe(samples, options);
                           });
    TranscriptionManager manager(&whisper, nullptr, defaults);
    AudioRecordingService recorder(std::make_unique<FakeAudioCaptureBackend>(), defaults, folder.path());
    std::vector<QString> committed;
    MiniRecorderView pill(
        defaults, recorder, manager,
        [&](const QString& text, const std::optional<QString>&, const std::optional<DictationRecord>&) {
            committed.push_back(text);
        },
        nullptr);
    pill.setIsProcessing(true);
    PromptHistoryStore prompts(std::nullopt);
    LearningStore learning(
        std::nullopt, prompts, QDateTime::currentDateTimeUtc(), [](const std::optional<QString>&) { return true; },
        [](const QString&, const QString&) { return false; });
    FakeTransport transport;
    LLMPostProcessingService::Collaborators rewritingParts;
    rewritingParts.defaults = &defaults;
    rewritingParts.transport = transport.transport();
    rewritingParts.agentHarness = std::make_shared<FakeAgentHarness>();
    LLMPostProcessingService rewriting(rewritingParts);
    HistoryService history(defaults, folder.filePath("History"));
    DictationPipeline pipeline(pill, defaults,
                               {&learning, &rewriting, &history, [] { return false; }, {}, nullptr, nullptr});

    launch(pipeline.processRecording(recording));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pill.isProcessing(); }, 60'000));

    ASSERT_EQ(committed.size(), 1u);
    ASSERT_EQ(history.items().size(), 1u);
    const HistoryItem& entry = history.items()[0];
    EXPECT_EQ(entry.transcript, committed[0]);
    EXPECT_FALSE(entry.stages->heard.isEmpty());
    EXPECT_GT(entry.duration, 0);
    EXPECT_TRUE(transport.sent.empty());
}
