#include "Models/AIModel.h"
#include "Models/CustomWhisperModelCatalog.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class AIModelTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};

    static AIModel withScores(double speed, double accuracy)
    {
        AIModel model;
        model.variant = "test";
        model.speed = speed;
        model.accuracy = accuracy;
        return model;
    }
};

QStringList variantsOf(const std::vector<AIModel>& models)
{
    QStringList variants;
    for (const auto& model : models) {
        variants.append(model.variant);
    }
    return variants;
}

}

TEST_F(AIModelTest, BuiltInCatalogueListsTheTenModelsInOrderAndIsBuiltOnce)
{
    const QStringList expected = {
        "openai_whisper-large-v3_turbo", "openai_whisper-medium", "openai_whisper-small.en", "openai_whisper-base.en",
        "openai_whisper-tiny",           "nb-whisper-small",      "nb-whisper-medium",       "parakeet-tdt-0.6b-v3",
        "parakeet-tdt-0.6b-v2",          "parakeet-tdt-ctc-110m",
    };
    EXPECT_EQ(variantsOf(AIModel::availableModels()), expected);
    // Same ids on every use within a run: the list is built once.
    EXPECT_EQ(AIModel::availableModels().front().id, AIModel::availableModels().front().id);
    EXPECT_EQ(&AIModel::availableModels(), &AIModel::availableModels());
    EXPECT_EQ(variantsOf(AIModel::catalogModels(defaults)), expected);
}

TEST_F(AIModelTest, UnknownVariantIsAWhisperModelOfTheDefaultRepository)
{
    // Lookups are exact: other capitals or surrounding blanks match nothing.
    for (const QString variant : {"no-such-model", "NB-WHISPER-SMALL", " nb-whisper-small", ""}) {
        SCOPED_TRACE(variant.toStdString());
        EXPECT_EQ(AIModel::engineKind(variant, defaults), TranscriptionEngineKind::whisper);
        EXPECT_EQ(AIModel::modelRepositoryFor(variant, defaults), AIModel::defaultWhisperRepository);
        EXPECT_EQ(AIModel::expectedSize(variant, defaults), 50'000'000);
    }
}

TEST_F(AIModelTest, KnownVariantsAnswerFromTheirEntry)
{
    EXPECT_EQ(AIModel::engineKind("parakeet-tdt-0.6b-v3", defaults), TranscriptionEngineKind::parakeet);
    EXPECT_EQ(AIModel::engineKind("nb-whisper-medium", defaults), TranscriptionEngineKind::whisper);
    EXPECT_EQ(AIModel::expectedSize("openai_whisper-tiny", defaults), 30'000'000);
    EXPECT_NE(AIModel::modelRepositoryFor("nb-whisper-small", defaults), AIModel::defaultWhisperRepository);
    EXPECT_NE(AIModel::modelRepositoryFor("nb-whisper-small", defaults),
              AIModel::modelRepositoryFor("nb-whisper-medium", defaults));
}

TEST_F(AIModelTest, LookupsFindUserAddedModelsButBuiltInEntriesWin)
{
    CustomWhisperModelCatalog::add("Mine", "someone/whisper-ggml", "ggml-large-v2", 3000, defaults);
    EXPECT_EQ(AIModel::modelRepositoryFor("ggml-large-v2", defaults), "someone/whisper-ggml");
    EXPECT_EQ(AIModel::expectedSize("ggml-large-v2", defaults), 3'000'000'000);

    // A stored record that shadows a built-in variant (adding one is refused) never wins.
    defaults.setValue(CustomWhisperModelCatalog::storageKey,
                      QByteArray(R"([{"id":"0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"Fake","repository":"x/y",)"
                                 R"("variant":"openai_whisper-tiny","expectedSizeBytes":999000000}])"));
    EXPECT_EQ(AIModel::modelRepositoryFor("openai_whisper-tiny", defaults), AIModel::defaultWhisperRepository);
    EXPECT_EQ(AIModel::expectedSize("openai_whisper-tiny", defaults), 30'000'000);
}

TEST_F(AIModelTest, WhisperRepositoriesLeaveOutParakeetAndTakeInUserAddedOnes)
{
    const QSet<QString> builtIn = AIModel::whisperModelRepositories(defaults);
    EXPECT_EQ(
        builtIn,
        (QSet<QString> {AIModel::defaultWhisperRepository, AIModel::modelRepositoryFor("nb-whisper-small", defaults),
                        AIModel::modelRepositoryFor("nb-whisper-medium", defaults)}));

    CustomWhisperModelCatalog::add("Mine", "someone/whisper-ggml", "ggml-large-v2", 3000, defaults);
    EXPECT_TRUE(AIModel::whisperModelRepositories(defaults).contains("someone/whisper-ggml"));
}

TEST_F(AIModelTest, SpeedTierBoundaries)
{
    const std::vector<std::pair<double, QString>> cases = {
        {10.0, "Blazing"}, {9.5, "Blazing"}, {9.49, "Very fast"}, {8.5, "Very fast"}, {8.49, "Fast"},
        {7.0, "Fast"},     {6.99, "Steady"}, {5.5, "Steady"},     {5.49, "Relaxed"},  {0.0, "Relaxed"},
    };
    for (const auto& [speed, label] : cases) {
        EXPECT_EQ(withScores(speed, 0).speedTier(), label) << speed;
    }
}

TEST_F(AIModelTest, AccuracyTierBoundaries)
{
    const std::vector<std::pair<double, QString>> cases = {
        {9.5, "Flawless"}, {9.3, "Flawless"}, {9.29, "Sharp"}, {8.7, "Sharp"},  {8.69, "Reliable"},
        {8.0, "Reliable"}, {7.99, "Solid"},   {7.0, "Solid"},  {6.99, "Rough"}, {6.0, "Rough"},
    };
    for (const auto& [accuracy, label] : cases) {
        EXPECT_EQ(withScores(0, accuracy).accuracyTier(), label) << accuracy;
    }
}

TEST_F(AIModelTest, EnglishOnlyFollowsTheOverrideElseTheVariantSuffix)
{
    const std::vector<std::pair<QString, bool>> builtIn = {
        {"openai_whisper-tiny", false},    {"parakeet-tdt-0.6b-v3", false},          {"openai_whisper-base.en", true},
        {"openai_whisper-small.en", true}, {"parakeet-tdt-0.6b-v2", true},           {"parakeet-tdt-ctc-110m", true},
        {"nb-whisper-small", false},       {"openai_whisper-large-v3_turbo", false},
    };
    for (const auto& [variant, englishOnly] : builtIn) {
        const auto& models = AIModel::availableModels();
        const auto model =
            std::find_if(models.cbegin(), models.cend(), [&](const AIModel& m) { return m.variant == variant; });
        ASSERT_NE(model, models.cend()) << variant.toStdString();
        EXPECT_EQ(model->isEnglishOnly(), englishOnly) << variant.toStdString();
    }

    AIModel model = withScores(5, 5);
    model.variant = "something.en";
    model.englishOnlyOverride = false;
    EXPECT_FALSE(model.isEnglishOnly());
    model.variant = "something.EN";
    model.englishOnlyOverride.reset();
    EXPECT_FALSE(model.isEnglishOnly());
}

TEST_F(AIModelTest, RamWarningNamesWhatTheModelNeedsAndWhatThisComputerHas)
{
    AIModel model = withScores(5, 5);
    model.minimumRAMGB = 8;
    EXPECT_EQ(model.ramWarning(8), std::nullopt);
    EXPECT_EQ(model.ramWarning(64), std::nullopt);
    EXPECT_EQ(model.ramWarning(4), QString("Needs 8 GB of memory. This computer has 4 GB."));
    EXPECT_EQ(model.macOSWarning(), std::nullopt);
}

TEST_F(AIModelTest, RawValuesReadBackAndUnknownTextsGiveNothing)
{
    for (const auto kind : {TranscriptionEngineKind::whisper, TranscriptionEngineKind::parakeet}) {
        EXPECT_EQ(fromRaw<TranscriptionEngineKind>(toRaw(kind)), kind);
    }
    EXPECT_EQ(toRaw(TranscriptionEngineKind::parakeet), "parakeet");
    EXPECT_EQ(fromRaw<TranscriptionEngineKind>("Whisper"), std::nullopt);

    for (const auto useCase :
         {AIModel::UseCase::dictation, AIModel::UseCase::balanced, AIModel::UseCase::transcription}) {
        EXPECT_EQ(fromRaw<AIModel::UseCase>(toRaw(useCase)), useCase);
    }
    EXPECT_EQ(toRaw(AIModel::UseCase::transcription), "transcription");
    EXPECT_EQ(fromRaw<AIModel::UseCase>("meetings"), std::nullopt);
}
