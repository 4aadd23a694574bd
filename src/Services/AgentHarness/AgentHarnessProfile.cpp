#include "Services/AgentHarness/AgentHarnessProfile.h"

namespace AgentHarnessProfile {

namespace {

// Where the maker offers Factory Droid for download.
const QString factoryDroidWebsite = QStringLiteral("factory.ai");

}

bool narrowsToLookups(LLMProvider provider, const AgentHarnessCapabilities& capabilities)
{
    switch (provider) {
    case LLMProvider::claudeCode:
        return capabilities.supports(QStringLiteral("--tools"))
            && capabilities.supports(QStringLiteral("--allowedTools"));
    case LLMProvider::factoryDroid: return capabilities.supports(QStringLiteral("--only-tools"));
    case LLMProvider::openAICodex: return capabilities.supports(QStringLiteral("--config"));
    default: return false;
    }
}

QStringList executableNames(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::claudeCode: return {QStringLiteral("claude")};
    case LLMProvider::githubCopilot: return {QStringLiteral("copilot")};
    case LLMProvider::factoryDroid: return {QStringLiteral("droid")};
    case LLMProvider::openAICodex: return {QStringLiteral("codex")};
    case LLMProvider::geminiCLI: return {QStringLiteral("gemini")};
    default: return {};
    }
}

std::optional<QStringList> helpArguments(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::claudeCode:
    case LLMProvider::githubCopilot:
    case LLMProvider::geminiCLI: return QStringList {QStringLiteral("--help")};
    case LLMProvider::factoryDroid:
    case LLMProvider::openAICodex: return QStringList {QStringLiteral("exec"), QStringLiteral("--help")};
    default: return std::nullopt;
    }
}

std::optional<QStringList> modelHelpArguments(LLMProvider provider)
{
    if (provider != LLMProvider::githubCopilot) {
        return std::nullopt;
    }
    return QStringList {QStringLiteral("help"), QStringLiteral("config")};
}

std::optional<QStringList> toolServerArguments(LLMProvider provider)
{
    if (provider != LLMProvider::openAICodex) {
        return std::nullopt;
    }
    return QStringList {QStringLiteral("mcp"), QStringLiteral("list"), QStringLiteral("--json")};
}

std::optional<QString> signInCommand(LLMProvider provider)
{
    const QStringList names = executableNames(provider);
    return names.isEmpty() ? std::nullopt : std::optional(names.first());
}

QString installHint(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::claudeCode:
        return QStringLiteral("Install Claude Code, then run claude once in a terminal to sign in.");
    case LLMProvider::githubCopilot:
        return QStringLiteral("Install GitHub Copilot CLI with brew install copilot-cli or npm install -g "
                              "@github/copilot, then run copilot once to sign in.");
    case LLMProvider::factoryDroid:
        return QStringLiteral("Install Factory Droid from ") + factoryDroidWebsite
            + QStringLiteral(", then run droid once in a terminal to sign in.");
    case LLMProvider::openAICodex:
        return QStringLiteral("Install Codex CLI with npm install -g @openai/codex or brew install codex, then run "
                              "codex once to sign in.");
    case LLMProvider::geminiCLI:
        return QStringLiteral(
            "Install Gemini CLI with npm install -g @google/gemini-cli, then run gemini once to sign in.");
    default: return QStringLiteral("Choose the command's executable file.");
    }
}

std::optional<QString> fileAccessWarning(LLMProvider provider, std::optional<bool> keepsSessionReady)
{
    if (provider != LLMProvider::factoryDroid || keepsSessionReady == false) {
        return std::nullopt;
    }
    return QStringLiteral(
        "Factory Droid may open files on this computer while it works, even though Tarvik turns its tools off, "
        "because it ignores that setting while it stays ready between dictations. Anything it reads goes to the "
        "service it uses, along with your text.");
}

std::optional<QStringList> splitArguments(const QString& text)
{
    QStringList arguments;
    QString current;
    bool started = false;
    std::optional<QChar> openQuote;
    bool escaping = false;
    for (const QChar c : text) {
        if (escaping) {
            current.append(c);
            escaping = false;
        } else if (openQuote == QLatin1Char('\'')) {
            if (c == QLatin1Char('\'')) {
                openQuote.reset();
            } else {
                current.append(c);
            }
        } else if (openQuote) {
            if (c == QLatin1Char('\\')) {
                escaping = true;
            } else if (c == QLatin1Char('"')) {
                openQuote.reset();
            } else {
                current.append(c);
            }
        } else if (c.isSpace()) {
            if (started) {
                arguments.append(current);
                current.clear();
                started = false;
            }
        } else {
            started = true;
            if (c == QLatin1Char('\\')) {
                escaping = true;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                openQuote = c;
            } else {
                current.append(c);
            }
        }
    }
    if (openQuote || escaping) {
        return std::nullopt;
    }
    if (started) {
        arguments.append(current);
    }
    return arguments;
}

}
