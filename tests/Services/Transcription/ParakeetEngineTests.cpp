#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Parakeet/ParakeetDecoderState.h"
#include "Platform/Speech/Parakeet/ParakeetInt8Conversion.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Services/Learning/RecognitionConfidence.h"
#include "Services/Transcription/ParakeetCatalog.h"
#include "Services/Transcription/ParakeetEngine.h"
#include "Support/Gate.h"
#include "Support/TemporaryFolder.h"
#include "TaskLaunch.h"

#include <QSignalSpy>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const QString v3 = QStringLiteral("parakeet-tdt-0.6b-v3");
const QString v2 = QStringLiteral("parakeet-tdt-0.6b-v2");
const QString ctc110m = QStringLiteral("parakeet-tdt-ctc-110m");

class ParakeetEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        Speech::setNumericThreadCount(2);
        // The micro model stands in for both 0.6B versions, converted as a download leaves it.
        for (const auto version : {Speech::ParakeetModelVersion::tdt06bV3, Speech::ParakeetModelVersion::tdt06bV2}) {
            const auto target = Speech::parakeetCacheFolder(version, folder.path().toStdString());
            std::filesystem::create_directories(target);
            const auto micro = std::filesystem::path(speechFixturePath("parakeet/parakeet-micro-mlx").toStdString());
            for (const char* name : {"config.json", "model.safetensors"}) {
                std::filesystem::copy_file(micro / name, target / name);
            }
            Speech::convertParakeetEncoderToInt8(target);
        }
    }

    void TearDown() override { audioGate.open(); }

    TemporaryFolder folder;
    Gate audioGate;
    ParakeetEngine engine {folder.path(), {}, [this](const std::filesystem::path& file) {
                               audioGate.pass();
                               return Speech::loadSpeechAudio(file);
                           }};
};

QStringList stagesDuring(ParakeetEngine& engine, const std::function<void()>& action)
{
    QStringList stages;
    QObject::connect(&engine, &ParakeetEngine::loadingStageChanged, &engine,
                     [&] { stages.append(engine.loadingStage()); });
    action();
    QObject::disconnect(&engine, &ParakeetEngine::loadingStageChanged, &engine, nullptr);
    return stages;
}

}

TEST_F(ParakeetEngineTest, LoadsShowTheirStagesAndASwitchReleasesTheEarlierModel)
{
    const QStringList first = stagesDuring(engine, [&] { awaitTask(engine.loadModel(v3)); });
    EXPECT_EQ(first, QStringList({"Preparing Parakeet model…", "Loading Parakeet model…", ""}));
    EXPECT_TRUE(engine.isInitialized());
    const std::weak_ptr<const Speech::ParakeetModel> earlier = engine.manager();

    const QStringList switching = stagesDuring(engine, [&] { awaitTask(engine.loadModel(v2)); });
    EXPECT_EQ(switching, QStringList({"Preparing Parakeet model…", "Loading Parakeet model…", ""}));
    EXPECT_TRUE(earlier.expired());
    EXPECT_EQ(engine.currentModelVariant(), v2);
    EXPECT_FALSE(engine.isLoading());
}

TEST_F(ParakeetEngineTest, LoadingTheLoadedVariantChangesNothing)
{
    awaitTask(engine.loadModel(v3));
    QSignalSpy loading(&engine, &ParakeetEngine::isLoadingChanged);
    QSignalSpy stages(&engine, &ParakeetEngine::loadingStageChanged);
    const auto again = launch(engine.loadModel(v3));
    EXPECT_TRUE(again->isDone);
    EXPECT_TRUE(loading.isEmpty());
    EXPECT_TRUE(stages.isEmpty());
}

TEST_F(ParakeetEngineTest, AModelNeverDownloadedFailsToLoadAndLeavesNoneToRecogniseWith)
{
    awaitTask(engine.loadModel(v3));
    EXPECT_THROW(awaitTask(engine.loadModel(ctc110m)), std::exception);
    EXPECT_FALSE(engine.isInitialized());
    EXPECT_FALSE(engine.isLoading());
    EXPECT_TRUE(engine.loadingStage().isEmpty());
    EXPECT_EQ(engine.currentModelVariant(), v3);
    EXPECT_THROW(awaitTask(engine.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {})),
                 ParakeetEngine::NotInitialized);
    EXPECT_FALSE(engine.isTranscribing());
}

TEST_F(ParakeetEngineTest, UnloadingDuringARecognitionLeavesTheModelLoaded)
{
    awaitTask(engine.loadModel(v3));
    audioGate.close();
    const auto recognition = launch(engine.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {}));
    ASSERT_TRUE(audioGate.reached());
    awaitTask(engine.unloadModel());
    EXPECT_TRUE(engine.isInitialized());

    audioGate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognition->isDone; }, 30000));
    EXPECT_EQ(failureOf(*recognition), "");
    awaitTask(engine.unloadModel());
    EXPECT_FALSE(engine.isInitialized());
    EXPECT_FALSE(engine.manager());
}

TEST_F(ParakeetEngineTest, ARecognitionFinishesOnItsOwnModelWhenAnotherVariantLoadsMeanwhile)
{
    awaitTask(engine.loadModel(v3));
    const std::weak_ptr<const Speech::ParakeetModel> started = engine.manager();
    audioGate.close();
    const auto recognition = launch(engine.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {}));
    ASSERT_TRUE(audioGate.reached());

    awaitTask(engine.loadModel(v2));
    EXPECT_FALSE(started.expired()) << "the recognition's model was freed under it";

    audioGate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognition->isDone; }, 30000));
    EXPECT_EQ(failureOf(*recognition), "");
    EXPECT_TRUE(started.expired());
}

TEST_F(ParakeetEngineTest, TheResultIsTheModelsTextWithTheWordsItWasUnsureOf)
{
    awaitTask(engine.loadModel(v3));
    const EngineTranscript transcript =
        awaitTask(engine.recognize(speechFixturePath("hello-16k.wav"), "nb", std::nullopt, {"ignored"}),
                  std::chrono::seconds(30));

    Speech::ParakeetDecoderState state(2);
    const Speech::ParakeetTranscription direct =
        engine.manager()->recognize(Speech::loadSpeechAudio(speechFixturePath("hello-16k.wav").toStdString()), state);
    EXPECT_EQ(transcript.text, QString::fromStdString(direct.text));
    std::vector<std::pair<QString, float>> tokens;
    for (const auto& timing : direct.tokenTimings) {
        tokens.emplace_back(QString::fromStdString(timing.token), timing.confidence);
    }
    EXPECT_EQ(transcript.uncertainWords,
              RecognitionConfidence::uncertainWords(RecognitionConfidence::parakeetPieces(tokens), 0.5));
}

TEST(ParakeetCatalogTest, VariantsMapToTheirModelVersions)
{
    EXPECT_EQ(ParakeetCatalog::variants(), QStringList({v3, v2, ctc110m}));
    EXPECT_EQ(ParakeetCatalog::version(v2), Speech::ParakeetModelVersion::tdt06bV2);
    EXPECT_EQ(ParakeetCatalog::version(ctc110m), Speech::ParakeetModelVersion::tdtCtc110m);
    EXPECT_EQ(ParakeetCatalog::version(v3), Speech::ParakeetModelVersion::tdt06bV3);
    EXPECT_EQ(ParakeetCatalog::version("parakeet-unknown"), Speech::ParakeetModelVersion::tdt06bV3);
}
