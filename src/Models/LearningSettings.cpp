#include "Models/LearningSettings.h"

#include "Models/LLMPostProcessingConfiguration.h"
#include "Utilities/DefaultsRecord.h"

namespace {

bool matches(const std::optional<LearningSettings::CloudGrant>& grant,
             const LLMPostProcessingConfiguration& configuration)
{
    return grant && grant->provider == configuration.provider && grant->endpoint == configuration.consentDestination();
}

// Rewriting's connection with the learning model and speed. An explicit yes still needs working
// rewriting before any model is used.
std::optional<LLMPostProcessingConfiguration> modelConfiguration(const LearningSettings& settings,
                                                                 const LLMPostProcessingConfiguration& configuration)
{
    if (settings.choice == false || !configuration.isEnabled || !configuration.hasRewritingModel()) {
        return std::nullopt;
    }
    LLMPostProcessingConfiguration learning = configuration;
    learning.model = settings.trimmedLearningModel().value_or(configuration.model);
    learning.refinementMode = settings.learningReasoning;
    return learning;
}

}

LearningSettings LearningSettings::load(DefaultsStore& defaults)
{
    const QString key = QString::fromLatin1(storageKey);
    if (!defaults.dataValue(key)) {
        LearningSettings fresh;
        // Someone who finished onboarding before this question existed keeps style learning as it was.
        fresh.styleNeedsPermission = !defaults.boolValue(QStringLiteral("hasCompletedOnboarding"));
        fresh.save(defaults);
        return fresh;
    }
    return DefaultsRecord::read<LearningSettings>(defaults, key).value_or(LearningSettings {});
}

void LearningSettings::save(DefaultsStore& defaults) const
{
    DefaultsRecord::write(*this, defaults, QString::fromLatin1(storageKey));
}

bool LearningSettings::isEnabled(DefaultsStore& defaults)
{
    return load(defaults).isEnabled(LLMPostProcessingConfiguration::load(defaults));
}

bool LearningSettings::isEnabled(const LLMPostProcessingConfiguration& configuration) const
{
    return choice.value_or(configuration.hasSelectedRefinementModel());
}

std::optional<QString> LearningSettings::trimmedLearningModel() const
{
    if (!learningModel) {
        return std::nullopt;
    }
    const QString trimmed = learningModel->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<LLMPostProcessingConfiguration>
LearningSettings::learningConfiguration(const LLMPostProcessingConfiguration& configuration) const
{
    if (!usesModel) {
        return std::nullopt;
    }
    return modelConfiguration(*this, configuration);
}

std::optional<LLMPostProcessingConfiguration>
LearningSettings::knowledgeConfiguration(const LLMPostProcessingConfiguration& configuration) const
{
    auto knowledge = modelConfiguration(*this, configuration);
    if (!knowledge || !allowsKnowledge(*knowledge)) {
        return std::nullopt;
    }
    return knowledge;
}

bool LearningSettings::allowsKnowledge(const LLMPostProcessingConfiguration& configuration) const
{
    return !isCloud(configuration.provider) || matches(knowledgeGrant, configuration);
}

bool LearningSettings::allowsStyleLearning(const LLMPostProcessingConfiguration& configuration) const
{
    return !styleNeedsPermission || allowsKnowledge(configuration);
}

bool LearningSettings::allowsContextLearning(const LLMPostProcessingConfiguration& configuration,
                                             const WritingContextSettings& writingContext) const
{
    if (!writingContext.isEnabled) {
        return false;
    }
    const auto learning = learningConfiguration(configuration);
    return learning && matches(contextGrant, *learning);
}

void to_json(Json::json& j, const LearningSettings& settings)
{
    j = Json::json {
        {"usesModel", settings.usesModel},
        {"learningReasoning", settings.learningReasoning},
        {"styleNeedsPermission", settings.styleNeedsPermission},
    };
    if (settings.choice) {
        j["choice"] = *settings.choice;
    }
    if (settings.learningModel) {
        j["learningModel"] = *settings.learningModel;
    }
    if (settings.contextGrant) {
        j["contextGrant"] = *settings.contextGrant;
    }
    if (settings.knowledgeGrant) {
        j["knowledgeGrant"] = *settings.knowledgeGrant;
    }
}

void from_json(const Json::json& j, LearningSettings& settings)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the learning settings must be an object", &j);
    }
    settings.choice = Json::optionalField<bool>(j, "choice");
    settings.usesModel = Json::field(j, "usesModel", true);
    settings.learningModel = Json::optionalField<QString>(j, "learningModel");
    settings.learningReasoning = Json::field(j, "learningReasoning", LocalLLMRefinementMode::standard);
    settings.contextGrant = Json::optionalField<LearningSettings::CloudGrant>(j, "contextGrant");
    settings.knowledgeGrant = Json::optionalField<LearningSettings::CloudGrant>(j, "knowledgeGrant");
    settings.styleNeedsPermission = Json::field(j, "styleNeedsPermission", false);
}
