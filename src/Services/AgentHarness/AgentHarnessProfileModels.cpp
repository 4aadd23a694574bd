#include "Services/AgentHarness/AgentHarnessOutputText.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Utilities/IcuRegex.h"

#include <ranges>

namespace AgentHarnessProfile {

namespace {

using AgentHarnessOutputText::splitLines;
using AgentHarnessOutputText::trimmedOfSpacesAndTabs;

LocalLLMModel namedModel(const QString& id, const QString& displayName = {})
{
    return {id, displayName.isEmpty() ? id : displayName, std::nullopt};
}

// The lines after the first whose trimmed text passes the test; none when no line does.
QStringList linesAfter(const QString& text, const std::function<bool(const QString&)>& isHeading)
{
    QStringList lines = splitLines(text);
    const auto heading =
        std::ranges::find_if(lines, [&](const QString& line) { return isHeading(trimmedOfSpacesAndTabs(line)); });
    if (heading == lines.end()) {
        return {};
    }
    lines.erase(lines.begin(), heading + 1);
    return lines;
}

}

std::vector<LocalLLMModel> suggestedModels(LLMProvider provider, const AgentHarnessCapabilities& capabilities)
{
    switch (provider) {
    case LLMProvider::claudeCode:
        return {namedModel(QStringLiteral("haiku"), QStringLiteral("Haiku (fastest)")),
                namedModel(QStringLiteral("sonnet"), QStringLiteral("Sonnet")),
                namedModel(QStringLiteral("opus"), QStringLiteral("Opus"))};
    case LLMProvider::factoryDroid: return droidModels(capabilities.helpText);
    case LLMProvider::githubCopilot: {
        auto models = copilotModelsFromHelp(capabilities.helpText);
        return models.empty() ? copilotModelsFromConfigHelp(capabilities.modelHelpText) : models;
    }
    default: return {};
    }
}

std::vector<LocalLLMModel> droidModels(const QString& help)
{
    static const auto columnGap = IcuRegex::compile(QStringLiteral("\\s{2,}"));
    const QString heading = QStringLiteral("Available Models:");
    std::vector<LocalLLMModel> models;
    for (const QString& line : linesAfter(help, [&](const QString& trimmed) { return trimmed == heading; })) {
        const QString trimmed = line.trimmed();
        if (trimmedOfSpacesAndTabs(line) == heading) {
            continue;
        }
        const auto gaps = columnGap->matchRanges(trimmed);
        if (!line.startsWith(QLatin1String("  ")) || trimmed.isEmpty() || gaps.isEmpty()) {
            break;
        }
        const QString description = trimmed.mid(gaps.first().end);
        if (!description.contains(QLatin1String("[Deprecated]"))) {
            const QString id = trimmed.left(gaps.first().start);
            models.push_back(namedModel(id, description + QStringLiteral(" \u00B7 ") + id));
        }
    }
    return models;
}

std::vector<LocalLLMModel> copilotModelsFromHelp(const QString& help)
{
    static const auto nextOption = IcuRegex::compile(QStringLiteral("\\R\\s*-"));
    static const auto quoted = IcuRegex::compile(QStringLiteral("\"([^\"]+)\""));
    const QString modelFlag = QStringLiteral("--model");
    const qsizetype flag = help.indexOf(modelFlag);
    if (flag < 0) {
        return {};
    }
    QString option = help.mid(flag + modelFlag.size());
    if (const auto next = nextOption->matchRanges(option); !next.isEmpty()) {
        option.truncate(next.first().start);
    }
    const QString choicesLabel = QStringLiteral("choices:");
    const qsizetype choices = option.indexOf(choicesLabel);
    if (choices < 0) {
        return {};
    }
    std::vector<LocalLLMModel> models;
    for (const QStringList& match : quoted->allMatches(option.mid(choices + choicesLabel.size()))) {
        models.push_back(namedModel(match[1]));
    }
    return models;
}

std::vector<LocalLLMModel> copilotModelsFromConfigHelp(const QString& configHelp)
{
    const auto isModelKey = [](const QString& trimmed) { return trimmed.startsWith(QLatin1String("`model`:")); };
    std::vector<LocalLLMModel> models;
    for (const QString& line : linesAfter(configHelp, isModelKey)) {
        const QString trimmed = trimmedOfSpacesAndTabs(line);
        if (isModelKey(trimmed)) {
            continue;
        }
        if (!trimmed.startsWith(QLatin1String("- \"")) || !trimmed.endsWith(QLatin1Char('"')) || trimmed.size() < 5) {
            break;
        }
        const QString id = trimmed.mid(3, trimmed.size() - 4);
        if (!id.isEmpty() && std::ranges::none_of(models, [&](const LocalLLMModel& model) { return model.id == id; })) {
            models.push_back(namedModel(id));
        }
    }
    return models;
}

QStringList codexToolServers(const QByteArray& listOutput)
{
    static const auto serverName = IcuRegex::compile(QStringLiteral("^[A-Za-z0-9_-]+\\z"));
    const auto list = Json::parse(listOutput);
    if (!list || !list->is_array()
        || !std::ranges::all_of(*list, [](const Json::json& element) { return element.is_object(); })) {
        return {};
    }
    QStringList names;
    for (const Json::json& server : *list) {
        const auto name = AgentHarnessOutputText::stringMember(server, "name");
        const auto enabled = server.find("enabled");
        const bool switchedOff = enabled != server.end() && enabled->is_boolean() && !enabled->get<bool>();
        if (name && !switchedOff && serverName->findsMatch(*name)) {
            names.append(*name);
        }
    }
    return names;
}

}
