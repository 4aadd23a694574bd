#include "Models/SetupConsent.h"

#include "Models/LLMPostProcessingConfiguration.h"

#include <algorithm>

namespace {

constexpr std::array<const char*, allSetupConsents.size()> consentRaws {"typedText", "nearbyText", "notes"};

// Consent is asked for only where a destination can be shown: a cloud provider with a model.
bool asksConsent(const LLMPostProcessingConfiguration& configuration)
{
    return isCloud(configuration.provider) && configuration.hasRewritingModel();
}

bool missesTypedText(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration)
{
    return settings.companion.isActive()
        && settings.companion.cloudGrant != WritingCompanionSettings::grant(configuration);
}

bool missesNearbyText(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration)
{
    if (!settings.writingContext.isEnabled) {
        return false;
    }
    if (!settings.writingContext.allowsCloudContext(configuration)) {
        return true;
    }
    // Learning sends nearby text to its own model's configuration when it has one.
    return settings.learning.learningConfiguration(configuration)
        && !settings.learning.allowsContextLearning(configuration, settings.writingContext);
}

bool missesNotes(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration)
{
    return (configuration.isEnabled || settings.learning.isEnabled(configuration))
        && !settings.learning.allowsKnowledge(configuration);
}

bool contains(const std::vector<SetupConsent>& consents, SetupConsent consent)
{
    return std::find(consents.begin(), consents.end(), consent) != consents.end();
}

}

QString toRaw(SetupConsent consent)
{
    return QString::fromLatin1(consentRaws[static_cast<std::size_t>(consent)]);
}

template <>
std::optional<SetupConsent> fromRaw<SetupConsent>(const QString& raw)
{
    return firstWithRaw<SetupConsent>(raw, allSetupConsents);
}

namespace SetupConsents {

std::vector<SetupConsent> missing(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration)
{
    std::vector<SetupConsent> consents;
    if (!asksConsent(configuration)) {
        return consents;
    }
    if (missesTypedText(settings, configuration)) {
        consents.push_back(SetupConsent::typedText);
    }
    if (missesNearbyText(settings, configuration)) {
        consents.push_back(SetupConsent::nearbyText);
    }
    if (missesNotes(settings, configuration)) {
        consents.push_back(SetupConsent::notes);
    }
    return consents;
}

SetupSettings granting(const std::vector<SetupConsent>& consents, const SetupSettings& settings,
                       const LLMPostProcessingConfiguration& configuration)
{
    if (!asksConsent(configuration)) {
        return settings;
    }
    const WritingContextSettings::CloudGrant grant = WritingCompanionSettings::grant(configuration);
    SetupSettings result = settings;
    for (const SetupConsent consent : consents) {
        switch (consent) {
        case SetupConsent::typedText: result.companion.cloudGrant = grant; break;
        case SetupConsent::nearbyText:
            result.writingContext.cloudGrant = grant;
            if (const auto learning = result.learning.learningConfiguration(configuration)) {
                result.learning.contextGrant = WritingCompanionSettings::grant(*learning);
            }
            break;
        case SetupConsent::notes: result.learning.knowledgeGrant = grant; break;
        }
    }
    return result;
}

SetupSettings withdrawing(const std::vector<SetupConsent>& consents, const SetupSettings& settings)
{
    SetupSettings result = settings;
    if (contains(consents, SetupConsent::typedText)) {
        result.companion.cloudGrant.reset();
    }
    if (contains(consents, SetupConsent::nearbyText)) {
        result.writingContext.cloudGrant.reset();
        result.learning.contextGrant.reset();
    }
    if (contains(consents, SetupConsent::notes)) {
        result.learning.knowledgeGrant.reset();
    }
    return result;
}

}
