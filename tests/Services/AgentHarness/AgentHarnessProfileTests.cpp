#include "Services/AgentHarness/AgentHarnessCapabilities.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"

#include <gtest/gtest.h>

using namespace AgentHarnessProfile;

TEST(AgentHarnessProfile, SupportsOnlyWholeOptionWords)
{
    const AgentHarnessCapabilities capabilities {
        QStringLiteral("Usage: tool [options]\n  --model <name>  the model\n  --models-list\n  --config-file=path\n"
                       "  -p, --print\n  --output-format=json\n  x--quiet\n"),
        std::nullopt,
        QString(),
        {}};
    const std::pair<const char*, bool> cases[] = {
        {"--model", true}, {"--models", false},       {"--config", false}, {"--config-file", true}, {"-p", true},
        {"--print", true}, {"--output-format", true}, {"--quiet", false},  {"--mode", false},       {"json", true},
        {"(", false},
    };
    for (const auto& [flag, supported] : cases) {
        EXPECT_EQ(capabilities.supports(QString::fromUtf8(flag)), supported) << flag;
    }
    EXPECT_FALSE(AgentHarnessCapabilities::none().supports(QStringLiteral("--model")));
}

TEST(AgentHarnessProfile, SplitArgumentsAsAShellWouldWithoutExpanding)
{
    const std::pair<const char*, std::optional<QStringList>> cases[] = {
        {R"(--fast "two words" 'two more' joined\ words)",
         QStringList {"--fast", "two words", "two more", "joined words"}},
        {R"("")", QStringList {""}},
        {R"(a''b "x\"y" 'it\s')", QStringList {"ab", "x\"y", "it\\s"}},
        {"  spaced \t out\n", QStringList {"spaced", "out"}},
        {"", QStringList {}},
        {"   ", QStringList {}},
        {R"("unclosed)", std::nullopt},
        {R"('unclosed)", std::nullopt},
        {R"(trailing\)", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(splitArguments(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(AgentHarnessProfile, NamesAndHintsPerTool)
{
    struct Tool {
        LLMProvider provider;
        std::optional<QString> command;
        QString hint;
    };
    const Tool tools[] = {
        {LLMProvider::claudeCode, "claude", "Install Claude Code, then run claude once in a terminal to sign in."},
        {LLMProvider::githubCopilot, "copilot",
         "Install GitHub Copilot CLI with brew install copilot-cli or npm install -g @github/copilot, then run copilot "
         "once to sign in."},
        {LLMProvider::factoryDroid, "droid",
         "Install Factory Droid from factory.ai, then run droid once in a terminal to sign in."},
        {LLMProvider::openAICodex, "codex",
         "Install Codex CLI with npm install -g @openai/codex or brew install codex, then run codex once to sign in."},
        {LLMProvider::geminiCLI, "gemini",
         "Install Gemini CLI with npm install -g @google/gemini-cli, then run gemini once to sign in."},
        {LLMProvider::customCommand, std::nullopt, "Choose the command's executable file."},
        {LLMProvider::ollama, std::nullopt, "Choose the command's executable file."},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(toRaw(tool.provider).toStdString());
        EXPECT_EQ(signInCommand(tool.provider), tool.command);
        EXPECT_EQ(executableNames(tool.provider), tool.command ? QStringList {*tool.command} : QStringList {});
        EXPECT_EQ(installHint(tool.provider), tool.hint);
    }
}

TEST(AgentHarnessProfile, OnlyFactoryDroidWarnsOfFileAccessWhileItMayStayReady)
{
    const QString warning = QStringLiteral(
        "Factory Droid may open files on this computer while it works, even though Tarvik turns its tools off, "
        "because it ignores that setting while it stays ready between dictations. Anything it reads goes to the "
        "service it uses, along with your text.");
    EXPECT_EQ(fileAccessWarning(LLMProvider::factoryDroid, std::nullopt), warning);
    EXPECT_EQ(fileAccessWarning(LLMProvider::factoryDroid, true), warning);
    EXPECT_EQ(fileAccessWarning(LLMProvider::factoryDroid, false), std::nullopt);
    for (const LLMProvider provider : {LLMProvider::claudeCode, LLMProvider::customCommand, LLMProvider::openAI}) {
        EXPECT_EQ(fileAccessWarning(provider, true), std::nullopt);
        EXPECT_EQ(fileAccessWarning(provider, std::nullopt), std::nullopt);
    }
}
