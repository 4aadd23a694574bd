#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Utilities/IcuRegex.h"
#include "Utilities/ResolvedPath.h"

namespace AgentHarnessProfile {

const QSet<QString> lookupToolKinds {QStringLiteral("fetch"), QStringLiteral("search"), QStringLiteral("think")};

namespace {

std::optional<AgentHarnessACPLaunch> copilotLaunch(const AgentHarnessCapabilities& capabilities, bool lookups)
{
    if (!capabilities.supports(QStringLiteral("--acp"))
        || !capabilities.supports(QStringLiteral("--available-tools"))) {
        return std::nullopt;
    }
    AgentHarnessACPLaunch launch;
    launch.arguments.append(QStringLiteral("--acp"));
    for (const char* flag :
         {"--no-auto-update", "--disable-builtin-mcps", "--no-custom-instructions", "--no-ask-user"}) {
        if (capabilities.supports(QLatin1String(flag))) {
            launch.arguments.append(QLatin1String(flag));
        }
    }
    if (capabilities.supports(QStringLiteral("--log-level"))) {
        launch.arguments << QStringLiteral("--log-level") << QStringLiteral("none");
    }
    // A tool name that matches no tool leaves none available.
    launch.arguments.append(lookups ? QStringLiteral("--available-tools=web_fetch")
                                    : QStringLiteral("--available-tools=tarvik-no-tools"));
    launch.ignoredNoticePrefixes = {QStringLiteral("Info: "), QStringLiteral("Warning: ")};
    launch.retryNoticePrefix = QStringLiteral("Info: ");
    return launch;
}

std::optional<AgentHarnessACPLaunch> factoryDroidLaunch(const AgentHarnessCapabilities& capabilities, bool lookups)
{
    static const auto acpOutput = IcuRegex::compile(QStringLiteral("--output-format[^\\n]*\\bacp\\b"));
    if (!acpOutput->findsMatch(capabilities.helpText) || !capabilities.supports(QStringLiteral("--only-tools"))) {
        return std::nullopt;
    }
    AgentHarnessACPLaunch launch;
    launch.arguments = {QStringLiteral("exec"), QStringLiteral("--output-format"), QStringLiteral("acp"),
                        QStringLiteral("--only-tools"),
                        lookups ? QStringLiteral("WebSearch,FetchUrl") : QStringLiteral("TodoWrite")};
    // The guard alone: the instructions travel with each prompt.
    if (capabilities.supports(QStringLiteral("--append-system-prompt"))) {
        launch.arguments << QStringLiteral("--append-system-prompt") << (lookups ? lookupGuard : plainGuard);
    }
    launch.preferredMode = QStringLiteral("normal");
    return launch;
}

}

std::optional<AgentHarnessACPLaunch> acpLaunch(LLMProvider provider, const AgentHarnessCapabilities& capabilities,
                                               bool lookups)
{
    if (lookups && !supportsLookups(provider)) {
        return std::nullopt;
    }
    std::optional<AgentHarnessACPLaunch> launch;
    switch (provider) {
    case LLMProvider::githubCopilot: launch = copilotLaunch(capabilities, lookups); break;
    case LLMProvider::factoryDroid: launch = factoryDroidLaunch(capabilities, lookups); break;
    default: return std::nullopt;
    }
    if (launch && lookups) {
        launch->allowedToolKinds = lookupToolKinds;
    }
    return launch;
}

std::optional<QString> updateNotice(LLMProvider provider, const AgentHarnessCapabilities& capabilities,
                                    const QString& executable)
{
    if (acpLaunch(provider, capabilities, false)) {
        return std::nullopt;
    }
    switch (provider) {
    case LLMProvider::factoryDroid:
        return QStringLiteral("This version of Factory Droid starts again for every dictation. Update it to keep it "
                              "ready between dictations and rewrite faster.");
    case LLMProvider::githubCopilot: {
        const QString installedFrom = resolvingSymlinks(executable);
        const bool fromHomebrew =
            installedFrom.contains(QLatin1String("/Cellar/")) || installedFrom.contains(QLatin1String("/Caskroom/"));
        const QString command = fromHomebrew ? QStringLiteral("brew upgrade copilot-cli")
                                             : QStringLiteral("npm install -g @github/copilot");
        return QStringLiteral("This version of GitHub Copilot CLI offers only a few models and starts again for every "
                              "dictation. Update it with ")
            + command + QStringLiteral(" to choose any model on your plan and rewrite faster.");
    }
    default: return std::nullopt;
    }
}

}
