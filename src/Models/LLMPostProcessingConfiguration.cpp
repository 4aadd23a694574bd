#include "Models/LLMPostProcessingConfiguration.h"

#include <algorithm>

QString LLMPostProcessingConfiguration::builtInPrompt()
{
    return QStringLiteral(
        "Edit this dictated text for clarity and correctness while preserving its meaning, voice, language, and "
        "factual content. Keep names, numbers, links, and formatting unless clearly incorrect. Do not add "
        "information, commentary, headings, or quotation marks. Return only the finished text.");
}

QString LLMPostProcessingConfiguration::prompt(const std::optional<QString>& bundleIdentifier) const
{
    if (bundleIdentifier) {
        const QString app = bundleIdentifier->trimmed().toLower();
        const auto rule = std::find_if(appRules.begin(), appRules.end(), [&](const LLMAppPromptRule& candidate) {
            return candidate.isEnabled && candidate.trimmedBundleIdentifier().toLower() == app;
        });
        if (rule != appRules.end() && !rule->trimmedPrompt().isEmpty()) {
            return rule->trimmedPrompt();
        }
    }
    const QString instruction = defaultPrompt.trimmed();
    return instruction.isEmpty() ? builtInPrompt() : instruction;
}

bool LLMPostProcessingConfiguration::hasRewritingModel() const
{
    return isAgentHarness(provider) || !model.trimmed().isEmpty();
}

bool LLMPostProcessingConfiguration::hasSelectedRefinementModel() const
{
    return isEnabled && hasRewritingModel();
}

QString LLMPostProcessingConfiguration::consentDestination() const
{
    const QString destination = endpoint.trimmed();
    const QString arguments = harnessArguments.trimmed();
    if (provider == LLMProvider::customCommand && !arguments.isEmpty()) {
        return destination + QLatin1Char(' ') + arguments;
    }
    return destination;
}

QString LLMPostProcessingConfiguration::destinationDescription() const
{
    const QString destination = endpoint.trimmed();
    const QString name = displayName(provider);
    if (isAgentHarness(provider)) {
        return destination.isEmpty() ? name : name + QStringLiteral(" (") + destination + QLatin1Char(')');
    }
    return name + QStringLiteral(" at ") + destination;
}

void to_json(Json::json& j, const LLMPostProcessingConfiguration& configuration)
{
    j = Json::json {
        {"isEnabled", configuration.isEnabled},
        {"provider", configuration.provider},
        {"endpoint", configuration.endpoint},
        {"model", configuration.model},
        {"isCloudConnectionVerified", configuration.isCloudConnectionVerified},
        {"refinementMode", configuration.refinementMode},
        {"defaultPrompt", configuration.defaultPrompt},
        {"appRules", configuration.appRules},
        {"timeoutSeconds", configuration.timeoutSeconds},
        {"harnessArguments", configuration.harnessArguments},
    };
}

void from_json(const Json::json& j, LLMPostProcessingConfiguration& configuration)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "a rewriting configuration must be an object", &j);
    }
    const LLMPostProcessingConfiguration defaults;
    configuration.isEnabled = Json::field(j, "isEnabled", defaults.isEnabled);
    configuration.provider = Json::field(j, "provider", defaults.provider);
    configuration.endpoint = Json::field(j, "endpoint", defaults.endpoint);
    // Only Ollama has a model worth assuming when none was saved.
    const QString missingModel =
        configuration.provider == LLMProvider::ollama ? defaultModel(LLMProvider::ollama) : QString();
    configuration.model = Json::field(j, "model", missingModel);
    configuration.isCloudConnectionVerified =
        Json::field(j, "isCloudConnectionVerified", defaults.isCloudConnectionVerified);
    configuration.refinementMode = Json::field(j, "refinementMode", defaults.refinementMode);
    configuration.defaultPrompt = Json::field(j, "defaultPrompt", defaults.defaultPrompt);
    configuration.appRules = Json::field(j, "appRules", defaults.appRules);
    configuration.timeoutSeconds = Json::field<qint64>(j, "timeoutSeconds", defaults.timeoutSeconds);
    configuration.harnessArguments = Json::field(j, "harnessArguments", defaults.harnessArguments);
}
