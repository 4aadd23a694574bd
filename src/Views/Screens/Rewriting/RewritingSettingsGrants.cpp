// Consent to cloud destinations, where each kind of text goes in words for the pages, and the
// learning actions.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QSet>

namespace {

const QString localModel = QStringLiteral("your local model");
const QString onThisComputer = QStringLiteral(" on this computer");

// Every grant names the destination the same way.
WritingContextSettings::CloudGrant grantFor(const LLMPostProcessingConfiguration& configuration)
{
    return WritingCompanionSettings::grant(configuration);
}

}

void RewritingSettingsModel::allowCloudContext()
{
    editWritingContext([this](auto& next) { next.cloudGrant = grantFor(configuration_); });
}

void RewritingSettingsModel::allowKnowledge()
{
    editLearning([this](auto& next) { next.knowledgeGrant = grantFor(configuration_); });
}

void RewritingSettingsModel::withdrawKnowledge()
{
    editLearning([](auto& next) { next.knowledgeGrant.reset(); });
}

void RewritingSettingsModel::allowLearningContext()
{
    const std::optional<LLMPostProcessingConfiguration> learningConfiguration =
        learning_.learningConfiguration(configuration_);
    if (!learningConfiguration) {
        return;
    }
    editLearning([&](auto& next) { next.contextGrant = grantFor(*learningConfiguration); });
}

void RewritingSettingsModel::withdrawLearningContext()
{
    editLearning([](auto& next) { next.contextGrant.reset(); });
    services_.removeAllContext();
}

void RewritingSettingsModel::allowWritingCompanion()
{
    editCompanion([this](auto& next) { next.cloudGrant = grantFor(configuration_); });
}

void RewritingSettingsModel::allowLookups()
{
    editCompanion([this](auto& next) { next.lookupGrant = grantFor(configuration_); });
}

bool RewritingSettingsModel::knowledgeAllowed() const
{
    return learning_.allowsKnowledge(configuration_);
}

QString RewritingSettingsModel::selectedModelName() const
{
    return configuration_.model.trimmed();
}

QString RewritingSettingsModel::companionModelName() const
{
    return companion_.trimmedModel().value_or(selectedModelName());
}

WritingCompanionSettings::Readiness RewritingSettingsModel::companionReadiness() const
{
    return companion_.readiness(configuration_);
}

QString RewritingSettingsModel::learningModelName() const
{
    const std::optional<LLMPostProcessingConfiguration> learningConfiguration =
        learning_.learningConfiguration(configuration_);
    return learningConfiguration ? learningConfiguration->model.trimmed() : QString();
}

QString RewritingSettingsModel::learningDestinationName() const
{
    if (isCloud(configuration_.provider)) {
        return displayName(configuration_.provider);
    }
    const QString model = learningModelName();
    return model.isEmpty() ? localModel : model;
}

QString RewritingSettingsModel::learningDestinationDescription() const
{
    if (isCloud(configuration_.provider)) {
        return configuration_.destinationDescription();
    }
    const QString model = learningModelName();
    return (model.isEmpty() ? localModel : model) + onThisComputer;
}

QString RewritingSettingsModel::companionDestinationDescription() const
{
    if (isCloud(configuration_.provider)) {
        return configuration_.destinationDescription();
    }
    const QString model = companionModelName();
    return (model.isEmpty() ? localModel : model) + onThisComputer;
}

std::vector<LocalLLMModel> RewritingSettingsModel::learningModelChoices() const
{
    std::vector<LocalLLMModel> candidates = availableModels_;
    if (agentHarnessStatus_) {
        candidates.insert(candidates.end(), agentHarnessStatus_->models.begin(), agentHarnessStatus_->models.end());
    }
    std::vector<LocalLLMModel> choices;
    QSet<QString> seen;
    for (LocalLLMModel& model : candidates) {
        if (!seen.contains(model.id)) {
            seen.insert(model.id);
            choices.push_back(std::move(model));
        }
    }
    return choices;
}

QString RewritingSettingsModel::rewritingModelSummary() const
{
    const QString model = selectedModelName();
    if (!model.isEmpty()) {
        return model + QStringLiteral(" with ") + displayName(configuration_.provider);
    }
    if (isAgentHarness(configuration_.provider)) {
        return displayName(configuration_.provider) + QStringLiteral(", using its default model");
    }
    return QStringLiteral("No model selected");
}

void RewritingSettingsModel::learnNow()
{
    if (services_.runStyleLearningIfDue(true)) {
        learnNowMessage_.reset();
    } else if (services_.isDictating()) {
        learnNowMessage_ = learningWaitsMessage;
    } else {
        learnNowMessage_ = nothingToLearnMessage;
    }
    emit statePublished();
}

void RewritingSettingsModel::resetLearning()
{
    services_.discardFollowing();
    services_.resetLearned();
    services_.removeHistoryLearningRecords();
}

void RewritingSettingsModel::forgetKnowledge()
{
    if (companionHooks_.forgetEverything) {
        companionHooks_.forgetEverything();
    } else {
        services_.forgetKnowledge();
    }
}
