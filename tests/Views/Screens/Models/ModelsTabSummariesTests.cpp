#include "Views/Screens/Models/ModelsTabSummaries.h"

#include <gtest/gtest.h>

namespace {

AIModel speechModel(const QString& variant, const QString& name)
{
    AIModel model;
    model.variant = variant;
    model.name = name;
    return model;
}

LLMPostProcessingConfiguration rewritingWith(LLMProvider provider, const QString& model, bool enabled)
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = provider;
    configuration.model = model;
    configuration.isEnabled = enabled;
    return configuration;
}

}

TEST(ModelsTabSummaries, SpeechNamesTheFirstModelOfTheSelectedVariant)
{
    const std::vector<AIModel> catalogue {speechModel("base", "Base"), speechModel("small", "Small"),
                                          speechModel("small", "My small")};
    EXPECT_EQ(speechTabSummary("small", catalogue), "Small") << "a built-in model wins over a custom one";
    EXPECT_EQ(speechTabSummary("", catalogue), "No model selected");
    EXPECT_EQ(speechTabSummary("removed-custom", catalogue), "No model selected");
}

TEST(ModelsTabSummaries, RewritingLearningAndWritingFollowTheConnection)
{
    const auto learningWith = [](bool usesModel, std::optional<QString> model) {
        LearningSettings learning;
        learning.usesModel = usesModel;
        learning.learningModel = std::move(model);
        return learning;
    };
    const auto companionWith = [](bool learns, bool suggests, std::optional<QString> model) {
        WritingCompanionSettings companion;
        companion.learnsFromWriting = learns;
        companion.suggests = suggests;
        companion.model = std::move(model);
        return companion;
    };
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        LearningSettings learning;
        WritingCompanionSettings companion;
        const char* rewriting;
        const char* learningSummary;
        const char* writing;
    };
    const Case cases[] = {
        {"no model", rewritingWith(LLMProvider::openAI, "", true), learningWith(true, "x"),
         companionWith(true, true, "y"), "Not set up", "Needs a rewriting model", "Needs a rewriting model"},
        {"a model of spaces",
         rewritingWith(LLMProvider::ollama, "  \n", true),
         {},
         companionWith(true, false, {}),
         "Not set up",
         "Needs a rewriting model",
         "Needs a rewriting model"},
        {"same as rewriting", rewritingWith(LLMProvider::ollama, " qwen3 ", true), learningWith(true, {}),
         companionWith(false, true, {}), "qwen3", "Same as rewriting", "Same as rewriting"},
        {"own models, trimmed", rewritingWith(LLMProvider::ollama, "qwen3", true), learningWith(true, " gemma\n"),
         companionWith(true, false, "\tllama "), "qwen3", "gemma", "llama"},
        {"models of spaces", rewritingWith(LLMProvider::ollama, "qwen3", true), learningWith(true, "   "),
         companionWith(true, false, " "), "qwen3", "Same as rewriting", "Same as rewriting"},
        {"rewriting off, style guides off too", rewritingWith(LLMProvider::ollama, "qwen3", false),
         learningWith(false, "gemma"), companionWith(true, true, "llama"), "qwen3 \u00B7 off", "Rewriting is off",
         "llama"},
        {"style guides off", rewritingWith(LLMProvider::ollama, "qwen3", true), learningWith(false, "gemma"),
         companionWith(false, false, "llama"), "qwen3", "Style guides off", "Off"},
        {"agent tool on its default", rewritingWith(LLMProvider::claudeCode, " ", true), learningWith(true, {}),
         companionWith(true, false, {}), "Claude Code default", "Same as rewriting", "Same as rewriting"},
        {"agent tool switched off", rewritingWith(LLMProvider::claudeCode, "", false), learningWith(true, {}),
         companionWith(true, false, {}), "Claude Code default \u00B7 off", "Rewriting is off", "Same as rewriting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritingTabSummary(c.configuration), QString::fromUtf8(c.rewriting));
        EXPECT_EQ(learningTabSummary(c.configuration, c.learning), QString::fromUtf8(c.learningSummary));
        EXPECT_EQ(writingTabSummary(c.configuration, c.companion), QString::fromUtf8(c.writing));
    }
}
