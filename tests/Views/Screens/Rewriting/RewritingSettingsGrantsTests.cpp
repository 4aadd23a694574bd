#include "RewritingSettingsFixture.h"

namespace {

using Grant = WritingContextSettings::CloudGrant;

class RewritingSettingsGrantsTest : public RewritingSettingsFixture { };

}

TEST_F(RewritingSettingsGrantsTest, GrantsNameTheDestinationAndANewProviderWithdrawsThem)
{
    auto openAI = configured(LLMProvider::openAI);
    openAI.endpoint = " " + openAI.endpoint + "\n";
    storeConfiguration(openAI);
    makeModel();
    const Grant expected {LLMProvider::openAI, defaultEndpoint(LLMProvider::openAI)};

    model->allowKnowledge();
    EXPECT_EQ(model->learning().knowledgeGrant, expected);
    EXPECT_EQ(LearningSettings::load(defaults).knowledgeGrant, expected);
    EXPECT_TRUE(model->knowledgeAllowed());
    model->allowCloudContext();
    model->allowWritingCompanion();
    model->allowLookups();
    EXPECT_EQ(WritingContextSettings::load(defaults).cloudGrant, expected);
    EXPECT_EQ(WritingCompanionSettings::load(defaults).cloudGrant, expected);
    EXPECT_EQ(WritingCompanionSettings::load(defaults).lookupGrant, expected);

    model->withdrawKnowledge();
    EXPECT_EQ(model->learning().knowledgeGrant, std::nullopt);
    EXPECT_FALSE(model->knowledgeAllowed());
    model->allowKnowledge();

    edit([](auto& next) { next.provider = LLMProvider::anthropic; });
    EXPECT_FALSE(anyGrant());
}

TEST_F(RewritingSettingsGrantsTest, ACustomCommandsGrantsHoldItsArgumentsUntilTheyChange)
{
    auto command = configured(LLMProvider::customCommand, "");
    command.endpoint = " /usr/local/bin/rewrite ";
    command.harnessArguments = " --plain  --short ";
    storeConfiguration(command);
    makeModel();
    model->setLearningEnabled(true);

    model->allowCloudContext();
    model->allowKnowledge();
    model->allowLearningContext();
    model->allowWritingCompanion();
    model->allowLookups();
    const Grant expected {LLMProvider::customCommand, "/usr/local/bin/rewrite --plain  --short"};
    EXPECT_EQ(model->writingContext().cloudGrant, expected);
    EXPECT_EQ(model->learning().knowledgeGrant, expected);
    EXPECT_EQ(model->learning().contextGrant, expected);
    EXPECT_EQ(model->companion().cloudGrant, expected);
    EXPECT_EQ(model->companion().lookupGrant, expected);

    edit([](auto& next) { next.harnessArguments = "--plain"; });
    EXPECT_FALSE(anyGrant());
}

TEST_F(RewritingSettingsGrantsTest, LearningContextIsGrantedOnlyWithALearningConfiguration)
{
    storeConfiguration(configured(LLMProvider::openAI, "gpt", false));
    makeModel();

    model->allowLearningContext();
    EXPECT_EQ(model->learning().contextGrant, std::nullopt);
    EXPECT_TRUE(told.empty());

    // Withdrawing drops the kept context even when nothing was granted.
    model->withdrawLearningContext();
    EXPECT_EQ(told.back(), "removeAllContext");
}

TEST_F(RewritingSettingsGrantsTest, DestinationsAndModelsInWords)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        std::optional<QString> learningModel;
        std::optional<QString> companionModel;
        QString learningName;
        QString learningDescription;
        QString companionDescription;
        QString summary;
    };
    auto claude = configured(LLMProvider::claudeCode, "");
    claude.endpoint = "/usr/bin/claude";
    const std::vector<Case> cases {
        {"ollama with a learning model", configured(LLMProvider::ollama, "llama3"), "learner ", std::nullopt, "learner",
         "learner on this computer", "llama3 on this computer", "llama3 with Ollama"},
        {"ollama without a learning model", configured(LLMProvider::ollama, " llama3 "), std::nullopt, "writer",
         "llama3", "llama3 on this computer", "writer on this computer", "llama3 with Ollama"},
        {"ollama without any model", configured(LLMProvider::ollama, "  "), std::nullopt, std::nullopt,
         "your local model", "your local model on this computer", "your local model on this computer",
         "No model selected"},
        {"claudeCode without a model", claude, std::nullopt, std::nullopt, "Claude Code",
         "Claude Code (/usr/bin/claude)", "Claude Code (/usr/bin/claude)", "Claude Code, using its default model"},
        {"openAI", configured(LLMProvider::openAI, "gpt-4o"), std::nullopt, std::nullopt, "OpenAI",
         "OpenAI at " + defaultEndpoint(LLMProvider::openAI), "OpenAI at " + defaultEndpoint(LLMProvider::openAI),
         "gpt-4o with OpenAI"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(test.configuration);
        LearningSettings learning;
        learning.learningModel = test.learningModel;
        learning.save(defaults);
        WritingCompanionSettings companion;
        companion.model = test.companionModel;
        companion.save(defaults);
        makeModel();

        EXPECT_EQ(model->learningDestinationName(), test.learningName);
        EXPECT_EQ(model->learningDestinationDescription(), test.learningDescription);
        EXPECT_EQ(model->companionDestinationDescription(), test.companionDescription);
        EXPECT_EQ(model->rewritingModelSummary(), test.summary);
    }
}

TEST_F(RewritingSettingsGrantsTest, LearnNowSaysWhyNothingStarted)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();

    dictating = true;
    model->learnNow();
    EXPECT_EQ(model->learnNowMessage(), Model::learningWaitsMessage);
    dictating = false;
    model->learnNow();
    EXPECT_EQ(model->learnNowMessage(), Model::nothingToLearnMessage);
    styleRunStarts = true;
    model->learnNow();
    EXPECT_EQ(model->learnNowMessage(), std::nullopt);
    EXPECT_EQ(timesTold("runStyleLearningIfDue(force)"), 3);
}

TEST_F(RewritingSettingsGrantsTest, ResettingAndForgettingGoInOrder)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();

    model->resetLearning();
    EXPECT_EQ(told, (std::vector<QString> {"discardFollowing", "resetLearned", "removeHistoryLearningRecords"}));

    told.clear();
    model->forgetKnowledge();
    EXPECT_EQ(told, (std::vector<QString> {"companion.forgetEverything"}));

    // Without a companion, knowledge learning forgets on its own.
    told.clear();
    model->setCompanionHooks({});
    model->forgetKnowledge();
    EXPECT_EQ(told, (std::vector<QString> {"forgetKnowledge"}));
}
