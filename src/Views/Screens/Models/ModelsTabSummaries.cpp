#include "Views/Screens/Models/ModelsTabSummaries.h"

#include "Models/LLMProvider.h"

namespace {

const QString summaryNeedingRewritingModel = QStringLiteral("Needs a rewriting model");
const QString summaryOfRewritingModel = QStringLiteral("Same as rewriting");

}

QString speechTabSummary(const QString& selectedVariant, const std::vector<AIModel>& catalogue)
{
    for (const AIModel& model : catalogue) {
        if (model.variant == selectedVariant) {
            return model.name;
        }
    }
    return QStringLiteral("No model selected");
}

QString rewritingTabSummary(const LLMPostProcessingConfiguration& configuration)
{
    if (!configuration.hasRewritingModel()) {
        return QStringLiteral("Not set up");
    }
    // Only an agent tool gets this far without a model: it runs on its own default.
    const QString model = configuration.model.trimmed();
    const QString name = model.isEmpty() ? displayName(configuration.provider) + QStringLiteral(" default") : model;
    return configuration.isEnabled ? name : name + QStringLiteral(" \u00B7 off");
}

QString learningTabSummary(const LLMPostProcessingConfiguration& configuration, const LearningSettings& learning)
{
    if (!configuration.hasRewritingModel()) {
        return summaryNeedingRewritingModel;
    }
    if (!configuration.isEnabled) {
        return QStringLiteral("Rewriting is off");
    }
    if (!learning.usesModel) {
        return QStringLiteral("Style guides off");
    }
    return learning.trimmedLearningModel().value_or(summaryOfRewritingModel);
}

QString writingTabSummary(const LLMPostProcessingConfiguration& configuration,
                          const WritingCompanionSettings& companion)
{
    if (!configuration.hasRewritingModel()) {
        return summaryNeedingRewritingModel;
    }
    if (!companion.learnsFromWriting && !companion.suggests) {
        return QStringLiteral("Off");
    }
    return companion.trimmedModel().value_or(summaryOfRewritingModel);
}
