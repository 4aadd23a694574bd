#include "RewritingSettingsFixture.h"

namespace {

class RewritingSettingsVersionsTest : public RewritingSettingsFixture {
protected:
    static LLMAppPromptRule rule(const QString& bundleIdentifier, const QString& prompt)
    {
        LLMAppPromptRule made;
        made.bundleIdentifier = bundleIdentifier;
        made.applicationName = "Mail";
        made.prompt = prompt;
        return made;
    }

    static PromptRevision revision(PromptRevisionTarget target, const QString& text,
                                   std::optional<QString> applicationName = std::nullopt)
    {
        PromptRevision made;
        made.target = std::move(target);
        made.text = text;
        made.applicationName = std::move(applicationName);
        return made;
    }
};

}

TEST_F(RewritingSettingsVersionsTest, CurrentTextsByTarget)
{
    auto configuration = configured(LLMProvider::ollama);
    configuration.defaultPrompt = "Tidy up.";
    configuration.appRules = {rule(" Org.Mozilla.Thunderbird\n", " Polite. "),
                              rule("org.mozilla.thunderbird", "Second")};
    storeConfiguration(configuration);
    makeModel();

    struct Case {
        const char* name;
        PromptRevisionTarget target;
        QString text;
    };
    const std::vector<Case> cases {
        {"default", PromptRevisionTarget::defaultInstruction(), "Tidy up."},
        {"first matching rule, as stored", PromptRevisionTarget::appInstruction("org.mozilla.thunderbird"),
         " Polite. "},
        {"a target in upper case", PromptRevisionTarget::appInstruction("Org.Mozilla.Thunderbird"), ""},
        {"an app without a rule", PromptRevisionTarget::appInstruction("org.gnome.gedit"), ""},
        {"learned style", PromptRevisionTarget::learnedStyle({}), "- Short sentences."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(model->currentPromptText(test.target), test.text);
    }
}

TEST_F(RewritingSettingsVersionsTest, RestoringTheDefaultInstructionWritesItAfterThePause)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();

    model->restorePrompt(revision(PromptRevisionTarget::defaultInstruction(), "Earlier words."));
    EXPECT_EQ(model->configuration().defaultPrompt, "Earlier words.");
    EXPECT_NE(stored().defaultPrompt, "Earlier words.");
    EXPECT_TRUE(pendingSave()->isActive());
    model->flushSettings();
    EXPECT_EQ(stored().defaultPrompt, "Earlier words.");
    EXPECT_EQ(history.latest(PromptRevisionTarget::defaultInstruction())->text, "Earlier words.");
}

TEST_F(RewritingSettingsVersionsTest, RestoringAnAppInstructionChangesItsRuleOrBringsItBack)
{
    auto configuration = configured(LLMProvider::ollama);
    configuration.appRules = {rule("org.mozilla.thunderbird", "Polite.")};
    storeConfiguration(configuration);
    makeModel();

    model->restorePrompt(revision(PromptRevisionTarget::appInstruction("org.mozilla.thunderbird"), "Brief."));
    EXPECT_EQ(model->configuration().appRules.size(), 1u);
    EXPECT_EQ(model->configuration().appRules[0].prompt, "Brief.");
    EXPECT_TRUE(pendingSave()->isActive());

    model->restorePrompt(revision(PromptRevisionTarget::appInstruction("org.gnome.gedit"), "Plain.", "Text Editor"));
    model->restorePrompt(revision(PromptRevisionTarget::appInstruction("org.kde.kate"), "Code."));
    EXPECT_FALSE(pendingSave()->isActive());
    const auto rules = stored().appRules;
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].prompt, "Brief.");
    EXPECT_EQ(rules[1].bundleIdentifier, "org.gnome.gedit");
    EXPECT_EQ(rules[1].applicationName, "Text Editor");
    EXPECT_EQ(rules[1].prompt, "Plain.");
    EXPECT_TRUE(rules[1].isEnabled);
    EXPECT_EQ(rules[2].applicationName, "org.kde.kate");
}

TEST_F(RewritingSettingsVersionsTest, RestoringALearnedStyleLeavesTheSettingsAlone)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    const auto before = model->configuration();

    model->restorePrompt(revision(PromptRevisionTarget::learnedStyle({}), "- Short."));
    EXPECT_EQ(stylesRestored.size(), 1u);
    EXPECT_EQ(model->configuration(), before);
    EXPECT_FALSE(pendingSave()->isActive());
    EXPECT_EQ(writes[mirrorKey], 0);
}

TEST_F(RewritingSettingsVersionsTest, AddedRulesStartAsTheDefaultInstructionAndTheFirstCounts)
{
    auto configuration = configured(LLMProvider::ollama);
    configuration.defaultPrompt = "Tidy up.";
    storeConfiguration(configuration);
    makeModel();
    const ActiveApplicationTarget mail {"org.mozilla.thunderbird", "Thunderbird"};

    model->addRule(mail);
    model->addRule(mail);
    ASSERT_EQ(stored().appRules.size(), 2u);
    EXPECT_EQ(stored().appRules[0].prompt, "Tidy up.");
    EXPECT_EQ(stored().appRules[0].applicationName, "Thunderbird");
    EXPECT_NE(stored().appRules[0].id, stored().appRules[1].id);

    model->restorePrompt(revision(PromptRevisionTarget::appInstruction("org.mozilla.thunderbird"), "Warm."));
    EXPECT_EQ(model->currentPromptText(PromptRevisionTarget::appInstruction("org.mozilla.thunderbird")), "Warm.");
    EXPECT_EQ(model->configuration().appRules[1].prompt, "Tidy up.");
}
