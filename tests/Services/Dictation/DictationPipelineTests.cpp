#include "Views/Overlays/MiniRecorderViewFixture.h"
#include "Models/DictationRecord.h"
#include "Models/LearningSettings.h"
#include "Models/WritingContextSettings.h"
#include "Platform/Audio/WavFileWriter.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeNotes.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/StyleGuideEvaluation.h"
#include "Services/RewritingServiceFixture.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Dictation/DictationPipeline.h"
#include "Services/Dictation/IndexedDictationKnowledge.h"

#include <QTest>

namespace {

constexpr int patience = 10'000;
const QString whisperModel = QStringLiteral("ggml-base.en");

struct Commit {
    QString text;
    std::optional<QString> fallback;
    std::optional<DictationRecord> record;
};

// The pipeline of a pill whose handlers note how the dictation ended, over a fake speech engine,
// an in-memory learning store, a scripted rewriting network and a history in a temporary folder.
class DictationPipelineTest : public MiniRecorderViewTest {
protected:
    DictationPipelineTest()
    {
        whisper.holdsLoads = false;
        defaults.setValue(SelectedModelWarmupService::selectedModelKey, whisperModel);
        auto settings = LearningSettings::load(defaults);
        settings.choice = true;
        settings.save(defaults);
        handled = std::make_unique<MiniRecorderView>(
            defaults, *recorder, manager,
            [this](const QString& text, const std::optional<QString>& fallback,
                   const std::optional<DictationRecord>& record) {
                commits.push_back({text, fallback, record});
            },
            [this] { ++cancels; });
        handled->setIsProcessing(true);
        QObject::connect(handled.get(), &MiniRecorderView::statusMessageChanged,
                         [this] { statuses.append(handled->statusMessage()); });

        LLMPostProcessingService::Collaborators rewritingParts;
        rewritingParts.defaults = &defaults;
        rewritingParts.transport = transport.transport();
        rewritingParts.apiKeyProvider = [](LLMProvider) -> QCoro::Task<std::optional<QString>> { co_return "key"; };
        rewritingParts.accessibilityTrusted = [] { return true; };
        rewritingParts.agentHarness = std::make_shared<FakeAgentHarness>();
        rewriting = std::make_unique<LLMPostProcessingService>(rewritingParts);

        parts.learning = &learning;
        parts.rewriting = rewriting.get();
        parts.history = &history;
        parts.isTrusted = [] { return true; };
        parts.applicationName = [](qint64) { return std::optional<QString>("Text Editor"); };
        pipeline = std::make_unique<DictationPipeline>(*handled, defaults, parts);

        recording = folder.filePath("recording.wav");
        WavFileWriter writer(recording);
        writer.append(AudioSampleBuffer {AudioSampleBuffer::SampleFormat::int16, 16000, 1, QByteArray(32000, '\0')});
        writer.finish();
    }

    void run()
    {
        launch(pipeline->processRecording(recording));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !handled->isProcessing(); }, patience));
    }

    PromptHistoryStore prompts {std::nullopt};
    LearningStore learning {std::nullopt, prompts, QDateTime::currentDateTimeUtc(),
                            [](const std::optional<QString>&) { return true; },
                            [](const QString&, const QString&) { return false; }};
    FakeTransport transport;
    std::unique_ptr<LLMPostProcessingService> rewriting;
    HistoryService history {defaults, folder.filePath("History")};
    std::unique_ptr<MiniRecorderView> handled;
    DictationPipeline::Collaborators parts;
    std::unique_ptr<DictationPipeline> pipeline;
    QString recording;
    QStringList statuses;
    std::vector<Commit> commits;
    int cancels = 0;
};

}

TEST_F(DictationPipelineTest, ADictationIsTranscribedStoredAndCommitted)
{
    whisper.transcript = {QStringLiteral("see you at ten"), {}};
    handled->target = DictationTarget {QUuid::createUuid(), QStringLiteral("org.gnome.TextEditor"), 4242};
    handled->targetApplicationBundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    handled->learningSurface = InterfaceSurface::chat;
    handled->sessionTranscriptionLanguage = QStringLiteral(" EN ");

    run();

    EXPECT_EQ(statuses,
              QStringList({"Loading the speech model\u2026", "Transcribing...", "Rewriting text locally\u2026"}));
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits[0].text, "see you at ten");
    EXPECT_FALSE(commits[0].fallback);
    ASSERT_TRUE(commits[0].record);
    const DictationRecord& record = *commits[0].record;
    EXPECT_EQ(record.sessionID, handled->target->sessionID);
    EXPECT_EQ(record.scope, LearningScope(InterfaceSurface::chat, "en"));
    EXPECT_EQ(record.transcript, "see you at ten");
    EXPECT_EQ(record.pasted, "see you at ten");
    EXPECT_FALSE(record.refinementAttempted);
    EXPECT_EQ(record.applicationName, "Text Editor");
    EXPECT_TRUE(record.surfaceIsKnown);
    EXPECT_EQ(cancels, 0);
    ASSERT_EQ(history.items().size(), 1);
    EXPECT_EQ(record.historyID, history.items()[0].id);
    EXPECT_EQ(history.items()[0].stages->heard, "see you at ten");
    EXPECT_DOUBLE_EQ(history.items()[0].duration, 1.0);
    EXPECT_FALSE(handled->writingContext);
}

TEST_F(DictationPipelineTest, FailuresShowTheirTextAndCancel)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    const Case cases[] = {
        {"no speech",
         [this] {
             whisper.transcript = {QString(), {}};
         },
         "No speech detected"},
        {"the engine fails",
         [this] { whisper.recognitionError = std::make_exception_ptr(std::runtime_error("broken")); },
         "Transcription failed"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        cancels = 0;
        handled->setIsProcessing(true);
        test.arrange();
        run();
        EXPECT_EQ(handled->statusMessage(), test.message);
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(commits.empty());
        EXPECT_TRUE(history.items().empty());
    }
}

TEST_F(DictationPipelineTest, AModelThatWillNotLoadCancels)
{
    whisper.holdsLoads = true;
    launch(pipeline->processRecording(recording));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !whisper.loads.isEmpty(); }, patience));
    whisper.finish(std::make_exception_ptr(std::runtime_error("no file")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cancels == 1; }, patience));
    EXPECT_EQ(handled->statusMessage(), "Model load failed");
    EXPECT_TRUE(history.items().empty());
}

TEST_F(DictationPipelineTest, AFailedRewriteKeepsTheTranscript)
{
    whisper.transcript = {QStringLiteral("see you at ten"), {}};
    RewritingConfigurationStore::store(defaults)->save(readyConfiguration(LLMProvider::ollama));
    transport.answer(QStringLiteral("/api/chat"), 500, Json::json::object());

    run();

    EXPECT_EQ(statuses.last(), "Rewriting text locally\u2026");
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits[0].text, "see you at ten");
    EXPECT_TRUE(commits[0].fallback);
    ASSERT_TRUE(commits[0].record);
    EXPECT_FALSE(commits[0].record->refined);
    EXPECT_FALSE(commits[0].record->refinementAttempted);
    EXPECT_EQ(history.items().size(), 1);
}

TEST_F(DictationPipelineTest, ARewriteCarriesTheFingerprintOfItsSetup)
{
    whisper.transcript = {QStringLiteral("see you at ten"), {}};
    RewritingConfigurationStore::store(defaults)->save(readyConfiguration(LLMProvider::ollama));
    answerEveryChat(transport, QStringLiteral("See you at 10."));
    handled->targetApplicationBundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    handled->sessionTranscriptionLanguage = QStringLiteral(" EN ");

    run();

    ASSERT_EQ(commits.size(), 1);
    ASSERT_TRUE(commits[0].record);
    EXPECT_EQ(commits[0].record->refined, "See you at 10.");
    EXPECT_EQ(commits[0].record->refinementFingerprint,
              StyleGuideLearning::fingerprint(LLMPostProcessingConfiguration::load(defaults),
                                              QStringLiteral("org.gnome.TextEditor"), QStringLiteral("en"), nullptr));
}

TEST_F(DictationPipelineTest, AfterEscapeTheDictationIsStoredButNeverCommitted)
{
    whisper.transcript = {QStringLiteral("see you at ten"), {}};
    RewritingConfigurationStore::store(defaults)->save(readyConfiguration(LLMProvider::ollama));
    answerEveryChat(transport, QStringLiteral("See you at 10."));
    handled->cancelCommit = true;
    handled->setStatusMessage(QStringLiteral("Stopping transcription..."));
    statuses.clear();

    run();

    EXPECT_EQ(statuses, QStringList({"Loading the speech model\u2026"}));
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(transport.sent.empty());
    ASSERT_EQ(history.items().size(), 1);
    EXPECT_EQ(history.items()[0].transcript, "see you at ten");
}

TEST_F(DictationPipelineTest, WritingContextGoesToTheEngineAndLearningOffMakesNoRecord)
{
    whisper.transcript = {QStringLiteral("see you at ten"), {}};
    WritingContextSettings contextSettings;
    contextSettings.isEnabled = true;
    contextSettings.save(defaults);
    auto learningSettings = LearningSettings::load(defaults);
    learningSettings.choice = false;
    learningSettings.save(defaults);
    handled->targetApplicationBundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    WritingContextSnapshot context;
    context.beforeCursor = QStringLiteral("Dear Kari,");
    handled->writingContext = context;

    run();

    EXPECT_EQ(statuses,
              QStringList({"Loading the speech model\u2026", "Transcribing...",
                           "Transcribing with writing context\u2026", "Rewriting with writing context locally\u2026"}));
    ASSERT_EQ(whisper.recognitions.size(), 1u);
    EXPECT_EQ(whisper.recognitions[0].context, context);
    EXPECT_TRUE(whisper.recognitions[0].vocabulary.isEmpty());
    ASSERT_EQ(commits.size(), 1);
    EXPECT_FALSE(commits[0].record);
    EXPECT_EQ(history.items().size(), 1);
    EXPECT_FALSE(handled->writingContext);
}

TEST_F(DictationPipelineTest, KnowledgeNotesReachTheRewritePromptAndTheirUseIsCounted)
{
    whisper.transcript = {QStringLiteral("ask kari nordmann about it"), {}};
    RewritingConfigurationStore::store(defaults)->save(readyConfiguration(LLMProvider::ollama));
    answerEveryChat(transport, QStringLiteral("Ask Kari Nordmann about it."));
    KnowledgeEntry kari = KnowledgeNotes::note(KnowledgeKind::person, "Kari Nordmann");
    kari.text = "Runs the design team.";
    std::vector<std::vector<QUuid>> counted;
    const IndexedDictationKnowledge knowledge(
        [&] { return KnowledgeIndex({kari}); },
        [&](const std::vector<QUuid>& ids, const QDateTime&) { counted.push_back(ids); });
    parts.knowledge = &knowledge;
    pipeline = std::make_unique<DictationPipeline>(*handled, defaults, parts);

    run();

    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits[0].text, "Ask Kari Nordmann about it.");
    const QString body = QString::fromUtf8(transport.sent.back().body.value_or(QByteArray()));
    EXPECT_TRUE(body.contains("What Tarvik knows about this writer")) << body.toStdString();
    EXPECT_TRUE(body.contains("- Kari Nordmann (person): Runs the design team.")) << body.toStdString();
    EXPECT_EQ(counted, std::vector<std::vector<QUuid>>({{kari.id}}));
}
