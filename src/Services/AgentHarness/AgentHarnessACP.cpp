#include "Services/AgentHarness/AgentHarnessACP.h"

#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"

#include <ranges>

namespace AgentHarnessACP {

const QStringList fastReasoningLevels {QStringLiteral("none"), QStringLiteral("off"), QStringLiteral("minimal"),
                                       QStringLiteral("low")};

namespace {

using Error = LLMPostProcessingError;

std::optional<AgentHarnessJSON> member(const std::optional<AgentHarnessJSON>& json, const char* key)
{
    return json ? (*json)[key] : std::nullopt;
}

std::optional<QString> stringMember(const std::optional<AgentHarnessJSON>& json, const char* key)
{
    const auto value = member(json, key);
    return value ? value->stringValue() : std::nullopt;
}

std::vector<AgentHarnessJSON> elements(const std::optional<AgentHarnessJSON>& json)
{
    return json ? json->arrayValue().value_or(std::vector<AgentHarnessJSON> {}) : std::vector<AgentHarnessJSON> {};
}

ConfigChoice choice(const AgentHarnessJSON& element, QString value)
{
    return {std::move(value), stringMember(element, "name"), stringMember(element, "description"), element["_meta"]};
}

// Every element with a string value is a choice; any other stands for a group of choices.
void appendChoices(const std::optional<AgentHarnessJSON>& options, std::vector<ConfigChoice>& choices)
{
    for (const auto& element : elements(options)) {
        if (auto value = stringMember(element, "value")) {
            choices.push_back(choice(element, std::move(*value)));
        } else {
            appendChoices(element["options"], choices);
        }
    }
}

std::vector<ConfigChoice> availableModelChoices(const AgentHarnessJSON& sessionResult)
{
    std::vector<ConfigChoice> choices;
    for (const auto& element : elements(member(sessionResult["models"], "availableModels"))) {
        if (auto id = stringMember(element, "modelId")) {
            choices.push_back(choice(element, std::move(*id)));
        }
    }
    return choices;
}

QString modelDetail(const ConfigChoice& candidate, const QString& shownName)
{
    QStringList parts {candidate.value};
    if (const auto usage = stringMember(candidate.meta, "copilotUsage"); usage && !usage->isEmpty()) {
        parts.append(*usage + QStringLiteral(" premium requests"));
    }
    const QString description = candidate.description.value_or(QString());
    if (!description.isEmpty() && description != shownName && description != candidate.value) {
        parts.append(description);
    }
    if (const auto enablement = stringMember(candidate.meta, "copilotEnablement");
        enablement && *enablement != QLatin1String("enabled")) {
        parts.append(QStringLiteral("not enabled"));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

}

std::vector<ConfigOption> configOptions(const std::optional<AgentHarnessJSON>& json)
{
    std::vector<ConfigOption> options;
    for (const auto& element : elements(json)) {
        auto id = stringMember(element, "id");
        if (!id) {
            continue;
        }
        ConfigOption option {
            std::move(*id), stringMember(element, "category"), stringMember(element, "currentValue"), {}};
        appendChoices(element["options"], option.choices);
        options.push_back(std::move(option));
    }
    return options;
}

std::vector<LocalLLMModel> models(const AgentHarnessJSON& sessionResult)
{
    const auto options = configOptions(sessionResult["configOptions"]);
    const auto modelOption =
        std::ranges::find(options, std::optional(QStringLiteral("model")), &ConfigOption::category);
    const auto candidates = modelOption != options.end() ? modelOption->choices : availableModelChoices(sessionResult);
    std::vector<LocalLLMModel> models;
    QSet<QString> used;
    for (const auto& candidate : candidates) {
        if (candidate.value.isEmpty() || used.contains(candidate.value)) {
            continue;
        }
        used.insert(candidate.value);
        const QString shownName = candidate.name && !candidate.name->isEmpty() ? *candidate.name : candidate.value;
        models.push_back({candidate.value, shownName, modelDetail(candidate, shownName)});
    }
    return models;
}

std::optional<QString> fastestReasoning(const QStringList& values)
{
    const auto level =
        std::ranges::find_if(fastReasoningLevels, [&](const QString& level) { return values.contains(level); });
    return level != fastReasoningLevels.end() ? std::optional(*level) : std::nullopt;
}

AgentHarnessJSON permissionOutcome(const std::optional<AgentHarnessJSON>& params, const QSet<QString>& allowedKinds)
{
    const auto toolKind = stringMember(member(params, "toolCall"), "kind");
    const QString wantedKind =
        toolKind && allowedKinds.contains(*toolKind) ? QStringLiteral("allow_once") : QStringLiteral("reject_once");
    const auto options = elements(member(params, "options"));
    const auto option = std::ranges::find_if(
        options, [&](const AgentHarnessJSON& option) { return stringMember(option, "kind") == wantedKind; });
    const auto optionId = option != options.end() ? stringMember(*option, "optionId") : std::nullopt;
    if (!optionId) {
        return AgentHarnessJSON::object({{"outcome", AgentHarnessJSON::object({{"outcome", "cancelled"}})}});
    }
    return AgentHarnessJSON::object(
        {{"outcome", AgentHarnessJSON::object({{"outcome", "selected"}, {"optionId", *optionId}})}});
}

AgentHarnessReply reply(const QString& text, const std::optional<QString>& stopReason)
{
    const QString cleaned = AgentHarnessProfile::cleanedReply(text);
    const QString reason = stopReason.value_or(QString());
    if (reason == QLatin1String("max_tokens") || reason == QLatin1String("max_turn_requests")) {
        return {cleaned, true};
    }
    if (reason == QLatin1String("refusal") || reason == QLatin1String("cancelled")) {
        throw Error(Error::Case::harnessFailed);
    }
    if (cleaned.isEmpty()) {
        throw Error(Error::Case::invalidResponse);
    }
    return {cleaned};
}

LLMPostProcessingError failure(const AgentHarnessACPError& error)
{
    constexpr std::int64_t authenticationRequired = -32000;
    switch (error.errorCase()) {
    case AgentHarnessACPError::Case::closed: return AgentHarnessProfile::failure(error.diagnostics());
    case AgentHarnessACPError::Case::remote:
        return error.code() == authenticationRequired ? Error(Error::Case::harnessSignInRequired)
                                                      : AgentHarnessProfile::failure(error.message());
    case AgentHarnessACPError::Case::timedOut: return Error(Error::Case::timedOut);
    case AgentHarnessACPError::Case::incompatible: return Error(Error::Case::harnessUnsupported);
    }
    return Error(Error::Case::harnessFailed);
}

}
