#include "AgentHarnessFixtures.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"

#include <gtest/gtest.h>

using namespace AgentHarnessProfile;
using Error = LLMPostProcessingError;

TEST(AgentHarnessFailure, DiagnosticsSortedByTheFirstMatchingTable)
{
    const std::pair<const char*, Error::Case> cases[] = {
        {"Error: Unknown model 'x'. Please log in to continue.", Error::Case::harnessModelUnavailable},
        {"Allowed choices are: a, b", Error::Case::harnessModelUnavailable},
        {"401 Unauthorized", Error::Case::harnessSignInRequired},
        {"Invalid API key · Please run /login", Error::Case::harnessSignInRequired},
        {"You have exceeded your QUOTA", Error::Case::harnessUsageLimit},
        {"Credit balance is too low", Error::Case::harnessUsageLimit},
        {"segmentation fault", Error::Case::harnessFailed},
        {"", Error::Case::harnessFailed},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(failure(QString::fromUtf8(text)).errorCase(), expected) << text;
    }
}

TEST(AgentHarnessFailure, CopilotFailuresInItsText)
{
    const std::pair<const char*, std::optional<Error::Case>> cases[] = {
        {"Error: No response was returned. Send your message again to retry.", Error::Case::harnessNoResponse},
        {"Some text\nError: No response was returned. Send your message again to retry.\nmore",
         Error::Case::harnessNoResponse},
        {"  Error: request UnAuthorized", Error::Case::harnessSignInRequired},
        {"Error: something odd\nError: No response was returned. Send your message again to retry.",
         Error::Case::harnessNoResponse},
        {"Error: something odd", std::nullopt},
        {"No error here", std::nullopt},
        {"\x1b[31mError: model not available\x1b[0m", Error::Case::harnessModelUnavailable},
    };
    for (const auto& [text, expected] : cases) {
        const auto found = copilotFailure(QString::fromUtf8(text));
        EXPECT_EQ(found ? std::optional(found->errorCase()) : std::nullopt, expected) << text;
    }
}

TEST(AgentHarnessFailure, CopilotUsageSummaryAndNoticesRemoved)
{
    EXPECT_EQ(removingCopilotUsageSummary(QStringLiteral("\u25cf Answer\nsecond line\n  Total usage est: 1\nAPI time")),
              "Answer\nsecond line");
    EXPECT_EQ(removingCopilotUsageSummary(QStringLiteral("No summary\n")), "No summary");
    EXPECT_EQ(removingCopilotNotices(QStringLiteral("Info: one\nWarning: two\n \t\nAnswer\nInfo: kept")),
              "Answer\nInfo: kept");
    EXPECT_EQ(removingCopilotNotices(QStringLiteral("old answer\nInfo: failed, Retrying...\nnew answer")),
              "new answer");
    EXPECT_EQ(removingCopilotNotices(QStringLiteral("x Info: retrying...\nanswer")), "x Info: retrying...\nanswer");
}

TEST(AgentHarnessModels, ListsReadFromHelpTexts)
{
    const auto ids = [](const std::vector<LocalLLMModel>& models) {
        QStringList list;
        for (const auto& model : models) {
            list.append(model.id + "=" + model.displayName);
        }
        return list;
    };
    EXPECT_EQ(ids(suggestedModels(LLMProvider::claudeCode, AgentHarnessCapabilities::none())),
              (QStringList {"haiku=Haiku (fastest)", "sonnet=Sonnet", "opus=Opus"}));
    EXPECT_EQ(ids(suggestedModels(LLMProvider::factoryDroid, capabilitiesFromHelp("droid-help-full.txt"))),
              (QStringList {"claude-sonnet-4-5-20250929=Claude Sonnet 4.5 \u00b7 claude-sonnet-4-5-20250929",
                            "glm-4.6=Droid Core (GLM-4.6) \u00b7 glm-4.6",
                            "gemini-3-pro-preview=Gemini 3 Pro \u00b7 gemini-3-pro-preview"}));
    EXPECT_TRUE(droidModels(QString::fromUtf8(agentHarnessFixture("droid-help-minimal.txt"))).empty());

    auto copilot = capabilitiesFromHelp("copilot-help-full.txt");
    copilot.modelHelpText = QString::fromUtf8(agentHarnessFixture("copilot-config-help.txt"));
    EXPECT_EQ(
        ids(suggestedModels(LLMProvider::githubCopilot, copilot)),
        (QStringList {"claude-sonnet-4.5=claude-sonnet-4.5", "gpt-5=gpt-5", "gpt-5-mini=gpt-5-mini", "gpt-5=gpt-5"}));
    copilot.helpText = QString::fromUtf8(agentHarnessFixture("copilot-help-minimal.txt"));
    EXPECT_EQ(ids(suggestedModels(LLMProvider::githubCopilot, copilot)),
              (QStringList {"claude-sonnet-4.5=claude-sonnet-4.5", "gpt-5=gpt-5", "gpt-5-mini=gpt-5-mini"}));

    EXPECT_TRUE(suggestedModels(LLMProvider::geminiCLI, capabilitiesFromHelp("gemini-help-full.txt")).empty());
    EXPECT_TRUE(suggestedModels(LLMProvider::customCommand, copilot).empty());
}

TEST(AgentHarnessModels, CodexToolServersFromTheList)
{
    EXPECT_EQ(codexToolServers(agentHarnessFixture("codex-mcp-list.json")),
              (QStringList {"docs", "tracker", "notes_2"}));
    const QByteArray unusable[] = {"", "not json", "{\"name\":\"docs\"}", "[{\"name\":\"docs\"}, 3]", "[\"docs\"]"};
    for (const auto& output : unusable) {
        EXPECT_TRUE(codexToolServers(output).isEmpty()) << output.constData();
    }
}
