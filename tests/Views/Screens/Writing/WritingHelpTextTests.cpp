#include "Models/LLMPostProcessingConfiguration.h"
#include "Views/Screens/Writing/WritingHelpText.h"

#include <gtest/gtest.h>

namespace {

const QString byWebOnly = "Tarvik allows only its web search and page reader.";
const QString droidFiles =
    "Tarvik declines its other requests, but Factory Droid may still open files on this computer "
    "without asking.";

LLMPostProcessingConfiguration configuration(LLMProvider provider, const QString& model)
{
    LLMPostProcessingConfiguration result;
    result.provider = provider;
    result.endpoint = defaultEndpoint(provider);
    result.model = model;
    return result;
}

}

TEST(WritingHelpTextTest, LookupLimitsDependOnTheToolAndWhetherItStaysReady)
{
    struct Case {
        LLMProvider provider;
        std::optional<bool> keepsSessionReady;
        QString limits;
    };
    const Case cases[] = {
        {LLMProvider::factoryDroid, std::nullopt, droidFiles},
        {LLMProvider::factoryDroid, true, droidFiles},
        {LLMProvider::factoryDroid, false, byWebOnly},
        {LLMProvider::openAICodex, std::nullopt, "Tarvik turns its other tools off."},
        {LLMProvider::claudeCode, true, byWebOnly},
        {LLMProvider::githubCopilot, false, byWebOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.provider).toStdString());
        EXPECT_EQ(WritingHelpText::lookupLimits(c.provider, c.keepsSessionReady), c.limits);
        EXPECT_TRUE(WritingHelpText::lookupDescription(c.provider, c.keepsSessionReady).contains(" " + c.limits + " "));
    }
}

TEST(WritingHelpTextTest, CopilotsDescriptionAsksForAnUpdateOnlyWhenItsStatusSaysItCannotStayReady)
{
    const QString base =
        "GitHub Copilot CLI may search the web for a fact a draft needs, such as an address or opening "
        "hours. Tarvik allows only its web search and page reader. These drafts take longer, and "
        "suggestions as you type never look anything up.";
    const QString update =
        " This version of GitHub Copilot CLI cannot be limited to the web, so drafts look nothing up "
        "until you update it.";
    EXPECT_EQ(WritingHelpText::lookupDescription(LLMProvider::githubCopilot, false), base + update);
    EXPECT_EQ(WritingHelpText::lookupDescription(LLMProvider::githubCopilot, std::nullopt), base);
    EXPECT_EQ(WritingHelpText::lookupDescription(LLMProvider::githubCopilot, true), base);
    EXPECT_FALSE(WritingHelpText::lookupDescription(LLMProvider::claudeCode, false).contains("update"));
}

TEST(WritingHelpTextTest, TheModelSummaryNamesTheModelAndTheProvider)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        QString companionModel;
        QString summary;
    };
    const Case cases[] = {
        {"tool, no model", configuration(LLMProvider::claudeCode, ""), "", "Claude Code default with Claude Code"},
        {"tool with a model", configuration(LLMProvider::claudeCode, "sonnet"), "sonnet", "sonnet with Claude Code"},
        {"cloud without a model, companion's own", configuration(LLMProvider::openAI, " "), "gpt-mini",
         "No model selected"},
        {"local with the companion's model", configuration(LLMProvider::ollama, "qwen3.5:9b"), "gemma3:4b",
         "gemma3:4b with Ollama"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WritingHelpText::modelSummary(c.configuration, c.companionModel), c.summary);
    }
}
