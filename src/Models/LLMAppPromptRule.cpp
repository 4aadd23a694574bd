#include "Models/LLMAppPromptRule.h"

QString LLMAppPromptRule::trimmedBundleIdentifier() const
{
    return bundleIdentifier.trimmed();
}

QString LLMAppPromptRule::trimmedPrompt() const
{
    return prompt.trimmed();
}

void to_json(Json::json& j, const LLMAppPromptRule& rule)
{
    j = Json::json {
        {"id", rule.id},
        {"bundleIdentifier", rule.bundleIdentifier},
        {"applicationName", rule.applicationName},
        {"prompt", rule.prompt},
        {"isEnabled", rule.isEnabled},
    };
}

void from_json(const Json::json& j, LLMAppPromptRule& rule)
{
    rule.id = j.at("id").get<QUuid>();
    rule.bundleIdentifier = j.at("bundleIdentifier").get<QString>();
    rule.applicationName = j.at("applicationName").get<QString>();
    rule.prompt = j.at("prompt").get<QString>();
    rule.isEnabled = j.at("isEnabled").get<bool>();
}
