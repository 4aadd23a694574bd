#include "Models/ModelRecommendation.h"
#include "Models/SetupRecommendation.h"

#include <gtest/gtest.h>

namespace {

DeviceCapability machine(int ramGB, DeviceCapability::Chip chip = DeviceCapability::Chip::intel(), int cores = 8,
                         bool neuralEngine = false)
{
    DeviceCapability capability;
    capability.ramGB = ramGB;
    capability.chip = chip;
    capability.performanceCoreCount = cores;
    capability.hasNeuralEngine = neuralEngine;
    return capability;
}

AIModel entry(const char* variant, double speed, double accuracy, qint64 bytes = 100'000'000, int ramGB = 2)
{
    AIModel model;
    model.variant = QString::fromLatin1(variant);
    model.speed = speed;
    model.accuracy = accuracy;
    model.expectedSizeBytes = bytes;
    model.minimumRAMGB = ramGB;
    return model;
}

QString bestVariant(const std::vector<AIModel>& catalogue, const QStringList& languages,
                    const DeviceCapability& capability, int systemMajor = SetupRecommendation::everySystemMajor)
{
    const AIModel* best = SetupRecommendation::bestModel(catalogue, languages, capability, systemMajor);
    return best != nullptr ? best->variant : QStringLiteral("none");
}

}

TEST(SetupRecommendationTest, LanguagesProposeOneSupportedLanguageThenEnglish)
{
    struct Case {
        QStringList preferred;
        std::optional<QString> region;
        QStringList expected;
    };
    const std::vector<Case> cases {
        {{"nb-NO"}, std::nullopt, {"no", "en"}},
        {{"en-GB"}, QStringLiteral("DE"), {"de", "en"}},
        {{"en-US"}, QStringLiteral("US"), {"en"}},
        {{"en-US"}, QStringLiteral("NO"), {"no", "en"}},
        {{"zh-Hans-CN", "fr_FR"}, std::nullopt, {"zh", "en"}},
        {{"tlh-QO", "de-AT"}, QStringLiteral("FR"), {"de", "en"}},
        {{"not a locale!", "en"}, QStringLiteral("ZZ"), {"en"}},
        {{}, std::nullopt, {"en"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetupRecommendation::languages(c.preferred, c.region), c.expected)
            << c.preferred.join(',').toStdString() << " / " << c.region.value_or("none").toStdString();
    }
    EXPECT_EQ(SetupRecommendation::languages({"ja-JP"}, QStringLiteral("SE"), {"sv", "en"}), (QStringList {"sv", "en"}))
        << "an unsupported preferred language gives way to the region's";
    EXPECT_EQ(SetupRecommendation::languageCode("nn-NO"), QStringLiteral("nn"));
    EXPECT_EQ(SetupRecommendation::supportedLanguages().size(), 100);
}

TEST(SetupRecommendationTest, SpeechModelFallsBackToTheGeneralRecommendation)
{
    const DeviceCapability capability = machine(16);
    const AIModel& general = ModelRecommendation::recommendedModel(capability, AIModel::UseCase::dictation);
    for (const QStringList& languages : {QStringList {}, QStringList {"auto"}, QStringList {"nb"},
                                         QStringList {"de", "nn"}, QStringList {"no", "en"}}) {
        EXPECT_EQ(
            SetupRecommendation::speechModel(languages, capability, SetupRecommendation::everySystemMajor).variant,
            general.variant)
            << languages.join(',').toStdString();
    }
    EXPECT_EQ(SetupRecommendation::speechModel({"de"}, machine(1), SetupRecommendation::everySystemMajor).variant,
              ModelRecommendation::recommendedModel(machine(1), AIModel::UseCase::dictation).variant)
        << "nothing fits in 1 GB";
}

TEST(SetupRecommendationTest, LanguagesAdmitEnglishOnlyAndParakeetModels)
{
    AIModel english = entry("english.en", 10, 10);
    AIModel parakeet = entry("parakeet", 9.9, 10);
    parakeet.engine = TranscriptionEngineKind::parakeet;
    AIModel parakeetEnglish = entry("parakeet-english", 9.8, 10);
    parakeetEnglish.engine = TranscriptionEngineKind::parakeet;
    parakeetEnglish.englishOnlyOverride = true;
    AIModel norwegian = entry("norwegian", 10, 10);
    norwegian.isNorwegianSpecialized = true;
    const std::vector<AIModel> catalogue {norwegian, english, parakeetEnglish, parakeet, entry("whisper", 5, 5)};

    EXPECT_EQ(bestVariant(catalogue, {"en"}, machine(8)), QStringLiteral("english.en"));
    EXPECT_EQ(bestVariant(catalogue, {"de", "en"}, machine(8)), QStringLiteral("parakeet"));
    EXPECT_EQ(bestVariant(catalogue, {"ja"}, machine(8)), QStringLiteral("whisper"));
    EXPECT_EQ(bestVariant(catalogue, {"ja"}, machine(8), 12), QStringLiteral("none")) << "every entry needs 13";
}

TEST(SetupRecommendationTest, ScoresWeighChipMemoryAndSize)
{
    // Fast against accurate: a full chip factor weighs speed fully, an Intel chip with four
    // cores at 0.3 favours accuracy.
    const std::vector<AIModel> catalogue {entry("fast", 10, 5.9), entry("accurate", 6, 10)};
    EXPECT_EQ(bestVariant(catalogue, {"ja"}, machine(2, DeviceCapability::Chip::appleSilicon(5))),
              QStringLiteral("fast"));
    EXPECT_EQ(bestVariant(catalogue, {"ja"}, machine(2, DeviceCapability::Chip::intel(), 4)),
              QStringLiteral("accurate"));
    EXPECT_EQ(bestVariant(catalogue, {"ja"}, machine(2, DeviceCapability::Chip::intel(), 16)), QStringLiteral("fast"))
        << "the core bonus lifts the chip factor";

    EXPECT_EQ(bestVariant({entry("first", 8, 8), entry("second", 8, 8)}, {"ja"}, machine(8)), QStringLiteral("first"))
        << "ties go to the earlier entry";
    EXPECT_EQ(
        bestVariant({entry("small", 8, 8, 100'000'000, 8), entry("roomy", 8, 8, 100'000'000, 2)}, {"ja"}, machine(8)),
        QStringLiteral("roomy"))
        << "memory headroom counts";

    const std::vector<AIModel> sizes {entry("one more byte", 8.1, 8, 1'000'000'001),
                                      entry("a billion", 8, 8, 1'000'000'000)};
    EXPECT_EQ(bestVariant(sizes, {"ja"}, machine(8)), QStringLiteral("a billion"));
    EXPECT_EQ(bestVariant(sizes, {"ja"}, machine(8, DeviceCapability::Chip::intel(), 8, true)),
              QStringLiteral("one more byte"));
}

TEST(SetupRecommendationTest, LocalModelBySixteenGigabytes)
{
    EXPECT_EQ(SetupRecommendation::localModel(16).id, QStringLiteral("qwen3.5:9b"));
    EXPECT_EQ(SetupRecommendation::localModel(16).title, QStringLiteral("Qwen 3.5 9B"));
    EXPECT_EQ(SetupRecommendation::localModel(15).id, QStringLiteral("qwen3.5:4b"));
    EXPECT_EQ(SetupRecommendation::localModel(15).title, QStringLiteral("Qwen 3.5 4B"));
}
