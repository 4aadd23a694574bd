#include "Models/ModelRecommendation.h"

#include <gtest/gtest.h>

namespace {

using Chip = DeviceCapability::Chip;
using UseCase = AIModel::UseCase;

// Generation 1 with four cores: a tier of 0.6, so a hardware factor of 0.8.
DeviceCapability firstGeneration(int ramGB)
{
    return {.ramGB = ramGB,
            .chip = Chip::appleSilicon(1),
            .chipName = "Apple M1",
            .performanceCoreCount = 4,
            .hasNeuralEngine = true};
}

const AIModel& model(const QString& variant)
{
    for (const auto& entry : AIModel::availableModels()) {
        if (entry.variant == variant) {
            return entry;
        }
    }
    throw std::invalid_argument("no such built-in model");
}

std::vector<double> scores(const DeviceCapability& capability, UseCase useCase)
{
    std::vector<double> result;
    for (const auto& entry : AIModel::availableModels()) {
        result.push_back(ModelRecommendation::recommendationScore(entry, capability, useCase));
    }
    return result;
}

void expectScores(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(actual[index], expected[index], 1e-9) << AIModel::availableModels()[index].name.toStdString();
    }
}

}

TEST(ModelRecommendation, WeightsOfEachUseCase)
{
    EXPECT_EQ(ModelRecommendation::weights(UseCase::dictation), std::make_pair(0.6, 0.4));
    EXPECT_EQ(ModelRecommendation::weights(UseCase::balanced), std::make_pair(0.4, 0.6));
    EXPECT_EQ(ModelRecommendation::weights(UseCase::transcription), std::make_pair(0.2, 0.8));
}

TEST(ModelRecommendation, ScoresOfEveryBuiltInModelWithEightGB)
{
    expectScores(scores(firstGeneration(8), UseCase::dictation),
                 {0.716, 0.62, 0.764, 0.792, 0.756, 0.7624, 0.656, 0.8736, 0.8744, 0.8752});
}

TEST(ModelRecommendation, WithAtLeastFourGBTheNorwegianSmallModelIsAlwaysRecommended)
{
    const std::vector<DeviceCapability> capabilities = {
        firstGeneration(4),
        firstGeneration(8),
        firstGeneration(128),
        DeviceCapability::fromFacts(16LL << 30, "AMD Ryzen 7 5800X 8-Core Processor", 8),
        DeviceCapability::fromFacts(4LL << 30, "", 1),
    };
    for (const auto& capability : capabilities) {
        for (const auto useCase : {UseCase::dictation, UseCase::balanced, UseCase::transcription}) {
            EXPECT_EQ(ModelRecommendation::recommendedModel(capability, useCase).name, "NB-Whisper Small")
                << capability.summary().toStdString() << " " << toRaw(useCase).toStdString();
        }
    }
}

TEST(ModelRecommendation, WithTwoGBOnlyTheSmallModelsCompete)
{
    const auto capability = firstGeneration(2);
    const std::vector<std::pair<UseCase, std::vector<double>>> cases = {
        {UseCase::dictation, {0.732, 0.696, 0.8152}},
        {UseCase::transcription, {0.744, 0.632, 0.8384}},
    };
    for (const auto& [useCase, expected] : cases) {
        const std::vector<double> candidates = {
            ModelRecommendation::recommendationScore(model("openai_whisper-base.en"), capability, useCase),
            ModelRecommendation::recommendationScore(model("openai_whisper-tiny"), capability, useCase),
            ModelRecommendation::recommendationScore(model("parakeet-tdt-ctc-110m"), capability, useCase),
        };
        for (std::size_t index = 0; index < expected.size(); ++index) {
            EXPECT_NEAR(candidates[index], expected[index], 1e-9);
        }
        const AIModel& recommended = ModelRecommendation::recommendedModel(capability, useCase);
        EXPECT_EQ(recommended.name, "Parakeet TDT-CTC 110M");
        EXPECT_EQ(&recommended, &model("parakeet-tdt-ctc-110m")) << "a built-in entry is returned";
    }
}

TEST(ModelRecommendation, WithOneGBEveryModelCompetesWithoutHeadroom)
{
    const auto capability = firstGeneration(1);
    EXPECT_NEAR(ModelRecommendation::recommendationScore(model("parakeet-tdt-0.6b-v2"), capability, UseCase::dictation),
                0.8344, 1e-9);
    EXPECT_NEAR(ModelRecommendation::recommendationScore(model("parakeet-tdt-0.6b-v3"), capability, UseCase::dictation),
                0.8336, 1e-9);
    EXPECT_EQ(ModelRecommendation::recommendedModel(capability, UseCase::dictation).name, "Parakeet TDT v2");

    EXPECT_NEAR(
        ModelRecommendation::recommendationScore(model("parakeet-tdt-0.6b-v3"), capability, UseCase::transcription),
        0.8912, 1e-9);
    EXPECT_EQ(ModelRecommendation::recommendedModel(capability, UseCase::transcription).name, "Parakeet TDT v3");
}

TEST(ModelRecommendation, WithoutANeuralEngineOnlyModelsAboveOneGBLoseScore)
{
    const auto withEngine = firstGeneration(8);
    auto without = withEngine;
    without.hasNeuralEngine = false;
    for (const auto& entry : AIModel::availableModels()) {
        const double loss = ModelRecommendation::recommendationScore(entry, withEngine, UseCase::balanced)
            - ModelRecommendation::recommendationScore(entry, without, UseCase::balanced);
        const bool large = entry.expectedSizeBytes > 1'000'000'000;
        EXPECT_NEAR(loss, large ? 0.15 : 0.0, 1e-12) << entry.name.toStdString();
    }
    EXPECT_NEAR(
        ModelRecommendation::recommendationScore(model("openai_whisper-large-v3_turbo"), without, UseCase::dictation),
        0.566, 1e-9);
}

TEST(ModelRecommendation, HeadroomGrowsWithSpareMemoryUpToATenth)
{
    const AIModel& tiny = model("openai_whisper-tiny");
    const double base = ModelRecommendation::recommendationScore(tiny, firstGeneration(2), UseCase::dictation);
    EXPECT_NEAR(ModelRecommendation::recommendationScore(tiny, firstGeneration(7), UseCase::dictation) - base, 0.05,
                1e-12);
    EXPECT_NEAR(ModelRecommendation::recommendationScore(tiny, firstGeneration(12), UseCase::dictation) - base, 0.1,
                1e-12);
    EXPECT_NEAR(ModelRecommendation::recommendationScore(tiny, firstGeneration(64), UseCase::dictation) - base, 0.1,
                1e-12);
}

TEST(ModelRecommendation, ReasonNamesTheProcessorAndSaysWhyForEachUseCase)
{
    const auto capability = DeviceCapability::fromFacts(16LL << 30, "Intel(R) Core(TM) i5 %1 CPU", 4);
    for (const auto& entry : AIModel::availableModels()) {
        const QString expected = entry.engine == TranscriptionEngineKind::parakeet
            ? "Fast, accurate enough for live dictation and runs in real time on your Intel(R) Core(TM) i5 %1 CPU."
            : "Fast, accurate enough for live dictation and loads comfortably on your Intel(R) Core(TM) i5 %1 CPU.";
        EXPECT_EQ(ModelRecommendation::recommendationReason(entry, capability, UseCase::dictation), expected)
            << entry.name.toStdString();
    }
    EXPECT_EQ(ModelRecommendation::recommendationReason(model("nb-whisper-small"), capability, UseCase::balanced),
              "A strong balance of speed and accuracy for your Intel(R) Core(TM) i5 %1 CPU.");
    EXPECT_EQ(ModelRecommendation::recommendationReason(model("nb-whisper-small"), capability, UseCase::transcription),
              "Highest accuracy your Intel(R) Core(TM) i5 %1 CPU with 16 GB can run well.");
}
