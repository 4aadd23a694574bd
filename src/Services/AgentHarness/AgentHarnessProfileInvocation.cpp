#include "Services/AgentHarness/AgentHarnessProfile.h"

namespace AgentHarnessProfile {

namespace {

using Error = LLMPostProcessingError;

// Builds one command line, passing each optional flag only where the tool's help lists it.
class CommandLine {
public:
    explicit CommandLine(const AgentHarnessCapabilities& capabilities)
        : capabilities_(capabilities)
    {
    }

    bool lists(const QString& flag) const { return capabilities_.supports(flag); }
    void require(const QString& flag) const
    {
        if (!lists(flag)) {
            throw Error(Error::Case::harnessUnsupported);
        }
    }
    void append(const QStringList& arguments) { arguments_ += arguments; }
    // The flag and the values after it, when the help lists the flag.
    void appendIfListed(const QString& flag, const QStringList& values = {})
    {
        if (lists(flag)) {
            arguments_ << flag << values;
        }
    }
    void appendModel(const QString& model)
    {
        if (!model.isEmpty()) {
            arguments_ << QStringLiteral("--model") << model;
        }
    }
    const QStringList& arguments() const { return arguments_; }

private:
    const AgentHarnessCapabilities& capabilities_;
    QStringList arguments_;
};

const QStringList codexFeaturesSwitchedOff {
    QStringLiteral("shell_tool"),
    QStringLiteral("apps"),
    QStringLiteral("plugins"),
    QStringLiteral("browser_use"),
    QStringLiteral("browser_use_external"),
    QStringLiteral("in_app_browser"),
    QStringLiteral("computer_use"),
    QStringLiteral("image_generation"),
    QStringLiteral("view_image"),
    QStringLiteral("multi_agent"),
    QStringLiteral("hooks"),
};

const QStringList copilotToolsDenied {
    QStringLiteral("shell"), QStringLiteral("write"),  QStringLiteral("read"),
    QStringLiteral("url"),   QStringLiteral("memory"),
};

QStringList claudeCodeArguments(CommandLine line, const QString& model, bool lookups)
{
    line.require(QStringLiteral("--print"));
    line.require(QStringLiteral("--output-format"));
    line.append({QStringLiteral("--print"), QStringLiteral("--output-format"), QStringLiteral("json")});
    line.appendModel(model);
    line.appendIfListed(QStringLiteral("--strict-mcp-config"));
    line.appendIfListed(QStringLiteral("--no-session-persistence"));
    line.appendIfListed(QStringLiteral("--disable-slash-commands"));
    line.appendIfListed(QStringLiteral("--tools"), {lookups ? QStringLiteral("WebSearch,WebFetch") : QString()});
    if (lookups) {
        line.appendIfListed(QStringLiteral("--allowedTools"), {QStringLiteral("WebSearch,WebFetch")});
    }
    return line.arguments();
}

QStringList copilotArguments(CommandLine line, const QString& model)
{
    line.appendIfListed(QStringLiteral("--silent"));
    line.appendModel(model);
    line.appendIfListed(QStringLiteral("--no-color"));
    line.appendIfListed(QStringLiteral("--no-ask-user"));
    line.appendIfListed(QStringLiteral("--no-custom-instructions"));
    line.appendIfListed(QStringLiteral("--disable-builtin-mcps"));
    line.appendIfListed(QStringLiteral("--no-auto-update"));
    line.appendIfListed(QStringLiteral("--log-level"), {QStringLiteral("none")});
    const QString denyTool = QStringLiteral("--deny-tool");
    if (line.lists(denyTool)) {
        for (const QString& tool : copilotToolsDenied) {
            line.append({denyTool, tool});
        }
    }
    return line.arguments();
}

QStringList factoryDroidArguments(CommandLine line, const QString& model, bool lookups)
{
    line.require(QStringLiteral("--output-format"));
    line.append({QStringLiteral("exec"), QStringLiteral("--output-format"), QStringLiteral("json")});
    line.appendModel(model);
    line.appendIfListed(QStringLiteral("--only-tools"),
                        {lookups ? QStringLiteral("WebSearch,FetchUrl") : QStringLiteral("TodoWrite")});
    line.appendIfListed(QStringLiteral("--disable-builtin-skills"));
    return line.arguments();
}

QStringList codexArguments(CommandLine line, const QStringList& toolServers, const QString& model, bool lookups)
{
    line.require(QStringLiteral("--json"));
    line.append({QStringLiteral("exec"), QStringLiteral("--json"), QStringLiteral("--skip-git-repo-check"),
                 QStringLiteral("--sandbox"), QStringLiteral("read-only")});
    if (line.lists(QStringLiteral("--config"))) {
        const QString configure = QStringLiteral("-c");
        for (const QString& feature : codexFeaturesSwitchedOff) {
            line.append({configure, QStringLiteral("features.%1=false").arg(feature)});
        }
        line.append(
            {configure, lookups ? QStringLiteral("web_search=\"live\"") : QStringLiteral("web_search=\"disabled\"")});
        for (const QString& server : toolServers) {
            line.append({configure, QStringLiteral("mcp_servers.%1.enabled=false").arg(server)});
        }
    }
    line.appendIfListed(QStringLiteral("--ephemeral"));
    line.appendIfListed(QStringLiteral("--color"), {QStringLiteral("never")});
    line.appendModel(model);
    line.append({QStringLiteral("-")});
    return line.arguments();
}

QStringList geminiArguments(CommandLine line, const QString& model)
{
    line.require(QStringLiteral("--output-format"));
    line.append({QStringLiteral("--output-format"), QStringLiteral("json")});
    line.appendModel(model);
    line.appendIfListed(QStringLiteral("--approval-mode"), {QStringLiteral("default")});
    return line.arguments();
}

}

AgentHarnessInvocation invocation(LLMProvider provider, const AgentHarnessCapabilities& capabilities,
                                  const QString& model, const QString& instructions, const QString& input,
                                  bool inputIsStructured, const QString& customArguments, bool lookups)
{
    const QString trimmedModel = model.trimmed();
    const bool lookupsInForce = lookups && supportsLookups(provider) && narrowsToLookups(provider, capabilities);
    AgentHarnessInvocation result;
    // The system text is never split off into an argument, even where a tool offers that.
    result.standardInput = acpPrompt(instructions, input, inputIsStructured, lookupsInForce);
    const CommandLine line(capabilities);
    switch (provider) {
    case LLMProvider::claudeCode:
        result.arguments = claudeCodeArguments(line, trimmedModel, lookupsInForce);
        result.outputFormat = AgentHarnessOutputFormat::resultJSON();
        result.environment.insert(QStringLiteral("CLAUDE_CODE_SKIP_PROMPT_HISTORY"), QStringLiteral("1"));
        break;
    case LLMProvider::githubCopilot:
        result.arguments = copilotArguments(line, trimmedModel);
        result.outputFormat = AgentHarnessOutputFormat::copilotText(!line.lists(QStringLiteral("--silent")));
        break;
    case LLMProvider::factoryDroid:
        result.arguments = factoryDroidArguments(line, trimmedModel, lookupsInForce);
        result.outputFormat = AgentHarnessOutputFormat::resultJSON();
        break;
    case LLMProvider::openAICodex:
        result.arguments = codexArguments(line, capabilities.toolServers, trimmedModel, lookupsInForce);
        result.outputFormat = AgentHarnessOutputFormat::codexEvents();
        break;
    case LLMProvider::geminiCLI:
        result.arguments = geminiArguments(line, trimmedModel);
        result.outputFormat = AgentHarnessOutputFormat::geminiJSON();
        break;
    case LLMProvider::customCommand: {
        const auto arguments = splitArguments(customArguments);
        if (!arguments) {
            throw Error(Error::Case::harnessUnsupported);
        }
        result.arguments = *arguments;
        result.outputFormat = AgentHarnessOutputFormat::plainText();
        if (!trimmedModel.isEmpty()) {
            result.environment.insert(QStringLiteral("TARVIK_MODEL"), trimmedModel);
        }
        return result;
    }
    default: throw Error(Error::Case::harnessUnsupported);
    }
    // A tool's parser may take a value that looks like an option for another one; no model name
    // begins with a hyphen.
    if (trimmedModel.startsWith(QLatin1Char('-'))) {
        throw Error(Error::Case::harnessModelUnavailable);
    }
    return result;
}

}
