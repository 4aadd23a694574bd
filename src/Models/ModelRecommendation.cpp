#include "Models/ModelRecommendation.h"

#include <algorithm>
#include <vector>

namespace ModelRecommendation {

namespace {

constexpr qint64 largeModelBytes = 1'000'000'000;
constexpr double largeModelPenalty = 0.15;

const QString preferredVariant = QStringLiteral("nb-whisper-small");

}

std::pair<double, double> weights(AIModel::UseCase useCase)
{
    switch (useCase) {
    case AIModel::UseCase::dictation: return {0.6, 0.4};
    case AIModel::UseCase::balanced: return {0.4, 0.6};
    case AIModel::UseCase::transcription: return {0.2, 0.8};
    }
    return {0.6, 0.4};
}

double recommendationScore(const AIModel& model, const DeviceCapability& capability, AIModel::UseCase useCase)
{
    const auto [speedWeight, accuracyWeight] = weights(useCase);
    const double hardwareFactor = 0.5 + 0.5 * capability.performanceTier();
    double score = accuracyWeight * (model.accuracy / 10) + speedWeight * ((model.speed / 10) * hardwareFactor);
    if (capability.ramGB >= model.minimumRAMGB) {
        score += std::min(0.01 * (capability.ramGB - model.minimumRAMGB), 0.1);
    }
    if (!capability.hasNeuralEngine && model.expectedSizeBytes > largeModelBytes) {
        score -= largeModelPenalty;
    }
    return score;
}

const AIModel& recommendedModel(const DeviceCapability& capability, AIModel::UseCase useCase)
{
    const auto& catalogue = AIModel::availableModels();
    // The Norwegian small model wins wherever it fits; it runs on every Linux release, so only
    // memory decides.
    const auto preferred = std::find_if(catalogue.cbegin(), catalogue.cend(),
                                        [](const AIModel& model) { return model.variant == preferredVariant; });
    if (preferred != catalogue.cend() && capability.ramGB >= preferred->minimumRAMGB) {
        return *preferred;
    }
    std::vector<const AIModel*> candidates;
    for (const auto& model : catalogue) {
        if (model.minimumRAMGB <= capability.ramGB) {
            candidates.push_back(&model);
        }
    }
    if (candidates.empty()) {
        for (const auto& model : catalogue) {
            candidates.push_back(&model);
        }
    }
    const AIModel* best = candidates.front();
    double bestScore = recommendationScore(*best, capability, useCase);
    for (const AIModel* candidate : candidates) {
        const double score = recommendationScore(*candidate, capability, useCase);
        // Only a strictly better score replaces the best, so ties go to the earlier entry.
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return *best;
}

QString recommendationReason(const AIModel& model, const DeviceCapability& capability, AIModel::UseCase useCase)
{
    switch (useCase) {
    case AIModel::UseCase::dictation:
        return QStringLiteral("Fast, accurate enough for live dictation and %1 on your %2.")
            .arg(model.engine == TranscriptionEngineKind::parakeet ? QStringLiteral("runs in real time")
                                                                   : QStringLiteral("loads comfortably"),
                 capability.chipName);
    case AIModel::UseCase::balanced:
        return QStringLiteral("A strong balance of speed and accuracy for your %1.").arg(capability.chipName);
    case AIModel::UseCase::transcription:
        return QStringLiteral("Highest accuracy your %1 with %2 GB can run well.")
            .arg(capability.chipName, QString::number(capability.ramGB));
    }
    return {};
}

}
