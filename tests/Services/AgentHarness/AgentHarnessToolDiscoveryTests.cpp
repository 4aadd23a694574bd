#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessToolDiscovery.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

LLMPostProcessingError::Case failureOf(const QString& path)
{
    try {
        AgentHarnessToolDiscovery::executable(path);
    } catch (const LLMPostProcessingError& error) {
        return error.errorCase();
    }
    return LLMPostProcessingError::Case::requestFailed;
}

}

TEST(AgentHarnessToolDiscovery, TheFirstFolderHoldingAnExecutableWins)
{
    TemporaryFolder folder;
    QDir().mkpath(folder.filePath("1/claude"));
    folder.writeFile("2/claude", "not executable");
    const QString third = writeFakeTool(folder, "3/claude", "exit 0\n");
    writeFakeTool(folder, "4/claude", "exit 0\n");
    const QString earlierName = writeFakeTool(folder, "4/claude-code", "exit 0\n");
    const QStringList directories {folder.filePath("1"), folder.filePath("2"), folder.filePath("missing"),
                                   folder.filePath("3"), folder.filePath("4")};

    EXPECT_EQ(AgentHarnessToolDiscovery::firstExecutable({"claude-code", "claude"}, directories), third);
    EXPECT_EQ(AgentHarnessToolDiscovery::firstExecutable({"claude-code"}, directories), earlierName);
    EXPECT_EQ(AgentHarnessToolDiscovery::firstExecutable({"codex"}, directories), std::nullopt);
    EXPECT_FALSE(AgentHarnessToolDiscovery::isExecutableFile(folder.filePath("1/claude")));
    EXPECT_FALSE(AgentHarnessToolDiscovery::isExecutableFile(folder.filePath("2/claude")));
}

TEST(AgentHarnessToolDiscovery, AConfiguredPathIsTrimmedAndMustNameAnExecutableFile)
{
    TemporaryFolder folder;
    const QString tool = writeFakeTool(folder, "bin/tool", "exit 0\n");
    folder.writeFile("bin/readme", "text");

    EXPECT_EQ(AgentHarnessToolDiscovery::executable("  " + tool + "\n"), tool);
    EXPECT_EQ(AgentHarnessToolDiscovery::executable(tool), tool);
    const QString refused[] = {
        "bin/tool",
        folder.filePath("bin") + "/",
        folder.filePath("bin"),
        folder.filePath("bin/readme"),
        folder.filePath("bin/missing"),
        tool + QChar(0) + "x",
        tool + "\nrm -rf ~",
        "",
    };
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(failureOf(path), LLMPostProcessingError::Case::harnessNotFound);
    }
}

TEST(AgentHarnessToolDiscovery, LocateSearchesTheToolsNamesAndNothingForOtherProviders)
{
    TemporaryFolder folder;
    const QString codex = writeFakeTool(folder, "bin/codex", "exit 0\n");
    QDir().mkpath(folder.filePath("home"));
    AgentHarnessProcessRunner runner;
    AgentHarnessEnvironment::Settings settings;
    settings.appEnvironment = {{"PATH", folder.filePath("bin")}};
    settings.databaseShell = std::nullopt;
    settings.home = folder.filePath("home");
    settings.certificateFolder = folder.filePath("none");
    AgentHarnessEnvironment environment(runner, settings);

    EXPECT_EQ(awaitTask(AgentHarnessToolDiscovery::locate(LLMProvider::openAICodex, environment)), codex);
    EXPECT_EQ(awaitTask(AgentHarnessToolDiscovery::locate(LLMProvider::geminiCLI, environment)), std::nullopt);
    for (const LLMProvider provider : {LLMProvider::customCommand, LLMProvider::ollama, LLMProvider::openAI}) {
        EXPECT_EQ(awaitTask(AgentHarnessToolDiscovery::locate(provider, environment)), std::nullopt);
    }
}
