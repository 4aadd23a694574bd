#include "Models/WritingCompanionSettings.h"
#include "Views/Screens/Rewriting/RewritingPageText.h"

#include <gtest/gtest.h>

namespace {

LLMPostProcessingConfiguration configured(LLMProvider provider, const QString& model, bool enabled)
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = provider;
    configuration.endpoint = defaultEndpoint(provider);
    configuration.model = model;
    configuration.isEnabled = enabled;
    return configuration;
}

}

TEST(RewritingPageTextTest, StatusTextTakesTheFirstCaseThatApplies)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        bool isVerifying;
        QString expected;
    };
    const QString noModel = QStringLiteral("Choose a model on the Models page to turn this on.");
    const std::vector<Case> cases {
        // No model wins over the stored switch and a test in progress.
        {"no model", configured(LLMProvider::ollama, "", true), true, noModel},
        {"blank model", configured(LLMProvider::openAI, " \n", false), false, noModel},
        {"verifying", configured(LLMProvider::anthropic, "claude", false), true,
         QStringLiteral("Testing the connection to Anthropic\u2026")},
        {"on", configured(LLMProvider::ollama, "qwen", true), false,
         QStringLiteral("Each dictation is rewritten with the instruction for the app you are writing in.")},
        {"off", configured(LLMProvider::ollama, "qwen", false), false,
         QStringLiteral("Dictations are pasted as they were transcribed.")},
        // An agent tool picks its own model.
        {"agent tool without a model", configured(LLMProvider::claudeCode, "", false), false,
         QStringLiteral("Dictations are pasted as they were transcribed.")},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(RewritingPageText::statusText(each.configuration, each.isVerifying), each.expected) << each.name;
    }
}

TEST(RewritingPageTextTest, OnlyAFailedConnectionTestShowsUnderTheSwitch)
{
    const QString failed = QStringLiteral("Connection test failed: The model did not return usable text.");
    EXPECT_EQ(RewritingPageText::verificationFailure(failed), failed);
    EXPECT_EQ(RewritingPageText::verificationFailure(std::nullopt), std::nullopt);
    for (const QString& other : {QStringLiteral("Connected in 1.2 s. Groq responded to a short test request."),
                                 QStringLiteral("Could not reach Ollama. Connection test failed."), QString()}) {
        EXPECT_EQ(RewritingPageText::verificationFailure(other), std::nullopt) << other.toStdString();
    }
}

TEST(RewritingPageTextTest, WritingContextSummarySaysWhereTheTextNearTheCursorGoes)
{
    const auto cloud = configured(LLMProvider::anthropic, "claude", true);
    const auto tool = configured(LLMProvider::claudeCode, "", true);
    const auto local = configured(LLMProvider::ollama, "qwen", true);
    WritingContextSettings off;
    off.isEnabled = false;
    off.cloudGrant = WritingCompanionSettings::grant(cloud);
    WritingContextSettings granted;
    granted.isEnabled = true;
    granted.cloudGrant = WritingCompanionSettings::grant(cloud);
    WritingContextSettings ungranted;
    ungranted.isEnabled = true;
    // A grant for another destination does not count.
    WritingContextSettings elsewhere = granted;
    elsewhere.cloudGrant = WritingCompanionSettings::grant(configured(LLMProvider::openAI, "gpt", true));

    struct Case {
        const char* name;
        WritingContextSettings writingContext;
        LLMPostProcessingConfiguration configuration;
        QString expected;
    };
    const std::vector<Case> cases {
        {"off", off, cloud, QStringLiteral("Not used")},
        {"off, local", off, local, QStringLiteral("Not used")},
        {"local", ungranted, local, QStringLiteral("Used on this computer")},
        {"sent", granted, cloud, QStringLiteral("Sent to Anthropic")},
        {"not sent", ungranted, cloud, QStringLiteral("Not sent to Anthropic")},
        {"grant for another destination", elsewhere, cloud, QStringLiteral("Not sent to Anthropic")},
        {"agent tool counts as cloud", ungranted, tool, QStringLiteral("Not sent to Claude Code")},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(RewritingPageText::writingContextSummary(each.writingContext, each.configuration), each.expected)
            << each.name;
    }
}

TEST(RewritingPageTextTest, SpeedControlsFollowTheKindOfProviderAndTheToolsSession)
{
    const QString usageCounts = QStringLiteral("Usage counts toward the plan or account it is signed in to.");
    const QString keptReady =
        QStringLiteral(
            "Claude Code starts when you begin dictating and stays ready for 10 minutes after the last rewrite. ")
        + usageCounts;
    const QString startedEachTime =
        QStringLiteral("Each dictation starts Claude Code again, which adds a few seconds before pasting. ")
        + usageCounts;
    EXPECT_EQ(RewritingPageText::agentHarnessUsageText(LLMProvider::claudeCode, true), keptReady);
    EXPECT_EQ(RewritingPageText::agentHarnessUsageText(LLMProvider::claudeCode, false), startedEachTime);

    auto local = configured(LLMProvider::ollama, "qwen", true);
    auto standardLocal = local;
    standardLocal.refinementMode = LocalLLMRefinementMode::standard;
    const auto tool = configured(LLMProvider::claudeCode, "", true);
    AgentHarnessStatus ready;
    ready.keepsSessionReady = true;
    const AgentHarnessStatus oneShot;

    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        std::optional<AgentHarnessStatus> status;
        RewritingPageText::SpeedControls expected;
    };
    const std::vector<Case> cases {
        {"local, fast",
         local,
         std::nullopt,
         {true, {QStringLiteral("Answers sooner, with reasoning off where the model allows it.")}}},
        {"local, standard",
         standardLocal,
         std::nullopt,
         {true, {QStringLiteral("Lets the model reason as usual, which takes longer.")}}},
        {"cloud",
         configured(LLMProvider::openAI, "gpt", true),
         std::nullopt,
         {false, {QStringLiteral("Longer dictations take more time and may cost more with the provider.")}}},
        {"tool with a ready session",
         tool,
         ready,
         {true, {QStringLiteral("Uses the model's lowest reasoning setting, where the tool offers one."), keptReady}}},
        {"tool without a ready session", tool, oneShot, {false, {startedEachTime}}},
        {"tool not located yet", tool, std::nullopt, {false, {startedEachTime}}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(RewritingPageText::speedControls(each.configuration, each.status), each.expected) << each.name;
    }
}

TEST(RewritingPageTextTest, TheModelRowOffersToChooseAModelUntilThereIsOne)
{
    EXPECT_EQ(RewritingPageText::modelValue(configured(LLMProvider::ollama, " ", false), "ignored"), "Not set up");
    EXPECT_EQ(RewritingPageText::modelAction(configured(LLMProvider::ollama, " ", false)), "Choose a model");
    EXPECT_EQ(RewritingPageText::modelValue(configured(LLMProvider::claudeCode, "", false), "Claude Code"),
              "Claude Code");
    EXPECT_EQ(RewritingPageText::modelAction(configured(LLMProvider::claudeCode, "", false)), "Change");
}
