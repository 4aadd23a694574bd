#include "Models/LearningSettings.h"
#include "Support/RewritingConfigurations.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

using CloudGrant = LearningSettings::CloudGrant;

class LearningSettingsTest : public testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

LearningSettings withChoice(std::optional<bool> choice)
{
    LearningSettings settings;
    settings.choice = choice;
    return settings;
}

}

TEST_F(LearningSettingsTest, FirstLoadStoresNewSettingsThatRememberOnboarding)
{
    const LearningSettings beforeOnboarding = LearningSettings::load(store);
    EXPECT_TRUE(beforeOnboarding.styleNeedsPermission);
    EXPECT_EQ(LearningSettings::load(store), beforeOnboarding) << "stored on first load";

    store.remove("learningSettings");
    store.setValue("hasCompletedOnboarding", true);
    const LearningSettings afterOnboarding = LearningSettings::load(store);
    EXPECT_FALSE(afterOnboarding.styleNeedsPermission);
    EXPECT_EQ(Json::parse(*store.dataValue("learningSettings")),
              Json::json::parse(R"({"usesModel":true,"learningReasoning":"standard","styleNeedsPermission":false})"));
}

TEST_F(LearningSettingsTest, StoredValuesReadLenientlyAndBrokenOnesGiveNewSettingsWithoutWriting)
{
    store.setValue("learningSettings", QByteArray("{}"));
    LearningSettings expected;
    expected.styleNeedsPermission = false;
    EXPECT_EQ(LearningSettings::load(store), expected) << "a record older than the question";

    LearningSettings full;
    full.choice = false;
    full.usesModel = false;
    full.learningModel = "llama";
    full.learningReasoning = LocalLLMRefinementMode::fast;
    full.contextGrant = CloudGrant {LLMProvider::ollama, "http://127.0.0.1:11434"};
    full.knowledgeGrant = CloudGrant {LLMProvider::openAI, "https://api.openai.com"};
    full.save(store);
    EXPECT_EQ(LearningSettings::load(store), full);

    const char* const broken[] = {
        "not json",
        R"({"choice":"yes"})",
        R"({"learningReasoning":"slow"})",
        R"({"knowledgeGrant":{"provider":"openAI"}})",
        R"({"contextGrant":{"provider":"nobody","endpoint":"x"}})",
    };
    for (const char* stored : broken) {
        store.setValue("learningSettings", QByteArray(stored));
        EXPECT_EQ(LearningSettings::load(store), LearningSettings {}) << stored;
        EXPECT_EQ(store.dataValue("learningSettings"), QByteArray(stored)) << "left in place";
    }
}

TEST(LearningSettings, IsEnabledFollowsTheChoiceOrElseRewriting)
{
    struct Case {
        const char* what;
        std::optional<bool> choice;
        LLMPostProcessingConfiguration configuration;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no choice, rewriting with a model", std::nullopt, rewriting(LLMProvider::ollama, "qwen"), true},
        {"no choice, model of blanks", std::nullopt, rewriting(LLMProvider::openAI, " \n "), false},
        {"no choice, agent tool without a model", std::nullopt, rewriting(LLMProvider::claudeCode, ""), true},
        {"no choice, rewriting off", std::nullopt, rewriting(LLMProvider::ollama, "qwen", false), false},
        {"yes, rewriting off", true, rewriting(LLMProvider::ollama, "qwen", false), true},
        {"no, rewriting on", false, rewriting(LLMProvider::ollama, "qwen"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withChoice(c.choice).isEnabled(c.configuration), c.expected) << c.what;
    }
}

TEST_F(LearningSettingsTest, IsEnabledReadsBothSettingsFromTheStore)
{
    EXPECT_FALSE(LearningSettings::isEnabled(store)) << "rewriting off by default";
    store.setValue("llmPostProcessingConfiguration", Json::dump(Json::json(rewriting(LLMProvider::ollama, "qwen"))));
    EXPECT_TRUE(LearningSettings::isEnabled(store));
    withChoice(false).save(store);
    EXPECT_FALSE(LearningSettings::isEnabled(store));
}

TEST(LearningSettings, HasRewritingModel)
{
    EXPECT_TRUE(rewriting(LLMProvider::ollama, " qwen ").hasRewritingModel());
    EXPECT_FALSE(rewriting(LLMProvider::groq, "\t").hasRewritingModel());
    EXPECT_TRUE(rewriting(LLMProvider::customCommand, "").hasRewritingModel());
    EXPECT_FALSE(rewriting(LLMProvider::claudeCode, "", false).hasSelectedRefinementModel());
    EXPECT_TRUE(rewriting(LLMProvider::claudeCode, "", true).hasSelectedRefinementModel());
}

TEST(LearningSettings, ModelConfigurationsNeedWorkingRewriting)
{
    const LLMPostProcessingConfiguration local = rewriting(LLMProvider::ollama, "qwen");

    LearningSettings settings;
    settings.learningModel = "  llama3  ";
    const auto learning = settings.learningConfiguration(local);
    ASSERT_TRUE(learning);
    EXPECT_EQ(learning->model, "llama3");
    EXPECT_EQ(learning->refinementMode, LocalLLMRefinementMode::standard);
    EXPECT_EQ(learning->endpoint, local.endpoint);
    settings.learningModel = "   ";
    EXPECT_EQ(settings.learningConfiguration(local)->model, "qwen");

    const LearningSettings yesButRewritingOff = withChoice(true);
    const LLMPostProcessingConfiguration off = rewriting(LLMProvider::ollama, "qwen", false);
    EXPECT_TRUE(yesButRewritingOff.isEnabled(off));
    EXPECT_FALSE(yesButRewritingOff.learningConfiguration(off));
    EXPECT_FALSE(yesButRewritingOff.knowledgeConfiguration(off));
    WritingContextSettings reading;
    reading.isEnabled = true;
    EXPECT_FALSE(yesButRewritingOff.allowsContextLearning(off, reading));

    const LearningSettings no = withChoice(false);
    EXPECT_FALSE(no.learningConfiguration(local));
    EXPECT_FALSE(no.knowledgeConfiguration(local));

    LearningSettings withoutModel;
    withoutModel.usesModel = false;
    EXPECT_FALSE(withoutModel.learningConfiguration(local));
    EXPECT_TRUE(withoutModel.knowledgeConfiguration(local)) << "knowledge learning ignores usesModel";
}

TEST(LearningSettings, GrantsMatchProviderAndDestinationExactly)
{
    const LLMPostProcessingConfiguration local = rewriting(LLMProvider::ollama, "qwen");
    const LLMPostProcessingConfiguration openAI = rewriting(LLMProvider::openAI, "gpt");
    LearningSettings settings;
    EXPECT_TRUE(settings.allowsKnowledge(local));
    EXPECT_TRUE(settings.allowsStyleLearning(local));
    EXPECT_FALSE(settings.allowsKnowledge(openAI));
    EXPECT_FALSE(settings.allowsStyleLearning(openAI));
    EXPECT_FALSE(settings.knowledgeConfiguration(openAI));

    settings.knowledgeGrant = CloudGrant {LLMProvider::openAI, openAI.consentDestination()};
    EXPECT_TRUE(settings.allowsKnowledge(openAI));
    EXPECT_TRUE(settings.allowsStyleLearning(openAI));
    EXPECT_TRUE(settings.knowledgeConfiguration(openAI));

    LLMPostProcessingConfiguration edited = openAI;
    edited.endpoint += "/v2";
    EXPECT_FALSE(settings.allowsKnowledge(edited)) << "the endpoint changed after the grant";
    LLMPostProcessingConfiguration otherProvider = openAI;
    otherProvider.provider = LLMProvider::openRouter;
    EXPECT_FALSE(settings.allowsKnowledge(otherProvider));
    LLMPostProcessingConfiguration otherModel = openAI;
    otherModel.model = "gpt-other";
    EXPECT_TRUE(settings.allowsKnowledge(otherModel)) << "the model is not part of the grant";

    LearningSettings noPermissionNeeded;
    noPermissionNeeded.styleNeedsPermission = false;
    EXPECT_TRUE(noPermissionNeeded.allowsStyleLearning(openAI));

    LLMPostProcessingConfiguration command = rewriting(LLMProvider::customCommand, "");
    command.harnessArguments = "--fast";
    LearningSettings commandGrant;
    commandGrant.knowledgeGrant = CloudGrant {LLMProvider::customCommand, command.consentDestination()};
    EXPECT_TRUE(commandGrant.allowsKnowledge(command));
    command.harnessArguments = "--slow";
    EXPECT_FALSE(commandGrant.allowsKnowledge(command)) << "the arguments changed after the grant";
}

TEST(LearningSettings, ContextLearningNeedsReadingALearningModelAndAContextGrant)
{
    const LLMPostProcessingConfiguration local = rewriting(LLMProvider::ollama, "qwen");
    WritingContextSettings reading;
    reading.isEnabled = true;

    LearningSettings settings;
    EXPECT_FALSE(settings.allowsContextLearning(local, reading)) << "no exemption for local providers";
    settings.contextGrant = CloudGrant {LLMProvider::ollama, local.consentDestination()};
    EXPECT_TRUE(settings.allowsContextLearning(local, reading));
    EXPECT_FALSE(settings.allowsContextLearning(local, WritingContextSettings {})) << "reading is off";
    settings.usesModel = false;
    EXPECT_FALSE(settings.allowsContextLearning(local, reading)) << "no learning model";
}
