// Earlier versions of the instructions and learned styles, brought back into the settings.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include "Services/Learning/PromptHistoryStore.h"

#include <algorithm>

namespace {

// The first rule of the app; the history keeps identifiers trimmed and lower-cased, the rules as typed.
template <typename Rules>
auto matchingRule(Rules& rules, const QString& bundleIdentifier)
{
    return std::find_if(rules.begin(), rules.end(), [&](const LLMAppPromptRule& rule) {
        return rule.trimmedBundleIdentifier().toLower() == bundleIdentifier;
    });
}

}

QString RewritingSettingsModel::currentPromptText(const PromptRevisionTarget& target) const
{
    if (const auto* learned = target.learned()) {
        return services_.styleText(learned->scope);
    }
    if (const auto* app = target.app()) {
        const auto rule = matchingRule(configuration_.appRules, app->bundleIdentifier);
        return rule != configuration_.appRules.end() ? rule->prompt : QString();
    }
    return configuration_.defaultPrompt;
}

void RewritingSettingsModel::restorePrompt(const PromptRevision& revision)
{
    if (revision.target.learned()) {
        services_.restoreStyle(revision, now());
        return;
    }
    // The hook would undo the change, leaving the history naming a text that is not in use.
    if (settingsAreReadOnly_) {
        return;
    }
    const QString text = promptHistory_.restore(revision, now());
    const auto* app = revision.target.app();
    if (!app) {
        editConfiguration([&](auto& next) { next.defaultPrompt = text; });
        return;
    }
    editConfiguration([&](auto& next) {
        const auto rule = matchingRule(next.appRules, app->bundleIdentifier);
        if (rule != next.appRules.end()) {
            rule->prompt = text;
            return;
        }
        // A deleted rule comes back with the version.
        LLMAppPromptRule restored;
        restored.bundleIdentifier = app->bundleIdentifier;
        restored.applicationName = revision.applicationName.value_or(app->bundleIdentifier);
        restored.prompt = text;
        next.appRules.push_back(std::move(restored));
    });
}

void RewritingSettingsModel::addRule(const ActiveApplicationTarget& target)
{
    editConfiguration([&](auto& next) {
        LLMAppPromptRule rule;
        rule.bundleIdentifier = target.bundleIdentifier;
        rule.applicationName = target.applicationName;
        rule.prompt = next.defaultPrompt;
        next.appRules.push_back(std::move(rule));
    });
}
