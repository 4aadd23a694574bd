#include "RewritingSettingsFixture.h"

namespace {

class RewritingSettingsReactionsTest : public RewritingSettingsFixture {
protected:
    // Lets the keyring's answers arrive.
    static void settle() { QTest::qWait(50); }
};

}

TEST_F(RewritingSettingsReactionsTest, SwitchingFromOllamaToOpenAIWithdrawsEveryGrantAndStartsNothing)
{
    const auto ollama = configured(LLMProvider::ollama, "llama3");
    storeConfiguration(ollama);
    storeGrantsFor(ollama);
    secrets.items[{keyringService, "openAI"}] = "sk-1";
    makeModel();
    model->setApiKeyInput("sk-half");

    edit([](auto& next) { next.provider = LLMProvider::openAI; });

    const auto& configuration = model->configuration();
    EXPECT_EQ(configuration.endpoint, defaultEndpoint(LLMProvider::openAI));
    EXPECT_EQ(configuration.model, defaultModel(LLMProvider::openAI));
    EXPECT_FALSE(configuration.isEnabled);
    EXPECT_FALSE(configuration.isCloudConnectionVerified);
    EXPECT_EQ(stored(), configuration);
    EXPECT_EQ(writes[mirrorKey], 1);
    EXPECT_FALSE(anyGrant());
    EXPECT_EQ(model->learning().learningModel, std::nullopt);
    EXPECT_TRUE(model->learning().styleNeedsPermission);
    EXPECT_EQ(model->companion().model, std::nullopt);
    EXPECT_EQ(writes["writingCompanionSettings"], 3);
    EXPECT_EQ(WritingCompanionSettings::load(defaults), model->companion());
    EXPECT_EQ(LearningSettings::load(defaults), model->learning());
    EXPECT_EQ(WritingContextSettings::load(defaults), model->writingContext());
    EXPECT_EQ(model->apiKeyInput(), QString());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->hasStoredAPIKey(); }, 10000));

    // Each record's hook in the order the reaction assigns them. Rewriting is off now, and
    // learning with it, so each learning hook drops the followed dictations.
    const std::vector<QString> expected {
        "removeContext",
        "companion.settingsChanged", // the context grant; reading stays on
        "companion.settingsChanged",
        "companion.settingsChanged",
        "companion.settingsChanged", // companion x3
        "discardFollowing",
        "knowledgeSettingsChanged",
        "discardFollowing",
        "knowledgeSettingsChanged",
        "discardFollowing",
        "knowledgeSettingsChanged",
        "discardFollowing",
        "knowledgeSettingsChanged", // learning x4
        "removeAllContext",
        "cancelStyleLearning",
        "discardFollowing",
        "companion.settingsChanged",
    };
    EXPECT_EQ(told, expected);
}

TEST_F(RewritingSettingsReactionsTest, ProviderSwitchesKeepOrChangeRewritingAndStartTheirCheck)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration from;
        LLMProvider to;
        bool enabledAfter;
        std::vector<Task> started;
    };
    const std::vector<Case> cases {
        {"openAI to ollama", configured(LLMProvider::openAI), LLMProvider::ollama, true, {Task::checkConnection}},
        {"ollama off to openAICompatible",
         configured(LLMProvider::ollama, "m", false),
         LLMProvider::openAICompatible,
         false,
         {Task::checkConnection}},
        {"ollama to anthropic", configured(LLMProvider::ollama), LLMProvider::anthropic, false, {}},
        {"ollama to claudeCode",
         configured(LLMProvider::ollama),
         LLMProvider::claudeCode,
         false,
         {Task::locateAgentHarness}},
        {"ollama to customCommand", configured(LLMProvider::ollama), LLMProvider::customCommand, false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(test.from);
        makeModel();
        started.clear();

        edit([&](auto& next) { next.provider = test.to; });

        EXPECT_EQ(model->configuration().endpoint, defaultEndpoint(test.to));
        EXPECT_EQ(model->configuration().model, defaultModel(test.to));
        EXPECT_EQ(model->configuration().isEnabled, test.enabledAfter);
        EXPECT_EQ(started, test.started);
        EXPECT_EQ(stored(), model->configuration());
    }
}

TEST_F(RewritingSettingsReactionsTest, ModelEndpointAndArgumentEditsReactByProvider)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration from;
        std::function<void(LLMPostProcessingConfiguration&)> change;
        bool enabledAfter;
        bool grantsKept;
        bool checksTool; // once the path has rested
    };
    auto command = configured(LLMProvider::customCommand);
    command.endpoint = "/usr/local/bin/rewrite";
    command.harnessArguments = "--fast";
    auto claude = configured(LLMProvider::claudeCode);
    claude.endpoint = "/usr/bin/claude";
    const std::vector<Case> cases {
        {"anthropic model", configured(LLMProvider::anthropic), [](auto& c) { c.model = "claude-2"; }, false, true,
         false},
        {"ollama model", configured(LLMProvider::ollama), [](auto& c) { c.model = "qwen"; }, true, true, false},
        {"customCommand arguments", command, [](auto& c) { c.harnessArguments = "--slow"; }, false, false, true},
        {"openAI arguments", configured(LLMProvider::openAI), [](auto& c) { c.harnessArguments = "-x"; }, true, true,
         false},
        {"claudeCode path", claude, [](auto& c) { c.endpoint = "/opt/claude"; }, false, false, true},
        {"ollama address", configured(LLMProvider::ollama), [](auto& c) { c.endpoint = "http://127.0.0.1:9999"; }, true,
         false, false},
        {"ollama timeout", configured(LLMProvider::ollama), [](auto& c) { c.timeoutSeconds = 60; }, true, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(test.from);
        storeGrantsFor(test.from);
        makeModel();
        told.clear();
        started.clear();

        edit(test.change);

        EXPECT_EQ(model->configuration().isEnabled, test.enabledAfter);
        EXPECT_EQ(model->configuration().isCloudConnectionVerified, test.enabledAfter && isCloud(test.from.provider));
        EXPECT_EQ(stored(), model->configuration());
        EXPECT_EQ(anyGrant(), test.grantsKept);
        // Only a new provider forgets the learning model.
        EXPECT_EQ(model->learning().learningModel, "learner");
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(pendingHarnessCheck()->isActive(), test.checksTool);
        EXPECT_EQ(told.back(), "companion.settingsChanged");
        if (test.grantsKept) {
            EXPECT_EQ(told.size(), test.enabledAfter ? 1u : 2u); // learning off with rewriting: discard
        }
    }
}

TEST_F(RewritingSettingsReactionsTest, InstructionKeystrokesAreWrittenOnceAfterThePause)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    int recorded = 0;
    QObject::connect(&history, &PromptHistoryStore::revisionsChanged, [&] { ++recorded; });

    for (const QString text : {"F", "Fi", "Fix"}) {
        typeInstruction(text);
        EXPECT_EQ(model->configuration().defaultPrompt, text);
        ASSERT_TRUE(pendingSave()->isActive());
        EXPECT_EQ(pendingSave()->interval(), 350);
    }
    EXPECT_EQ(writes[mirrorKey], 0);
    EXPECT_TRUE(told.empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return writes[mirrorKey] > 0; }, 10000));
    EXPECT_EQ(stored().defaultPrompt, "Fix");
    QTest::qWait(400);
    EXPECT_EQ(writes[mirrorKey], 1);
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(history.latest(PromptRevisionTarget::defaultInstruction())->text, "Fix");
    // The delayed save runs no reaction.
    EXPECT_TRUE(told.empty());
}

TEST_F(RewritingSettingsReactionsTest, OtherChangesAndQuittingWriteAWaitingInstructionAtOnce)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();

    typeInstruction("Switched");
    edit([](auto& next) { next.provider = LLMProvider::anthropic; });
    EXPECT_FALSE(pendingSave()->isActive());
    EXPECT_EQ(writes[mirrorKey], 1);
    EXPECT_EQ(stored().defaultPrompt, "Switched");
    EXPECT_EQ(stored().provider, LLMProvider::anthropic);

    typeInstruction("Quit soon");
    QTest::qWait(100);
    model->flushSettings();
    EXPECT_FALSE(pendingSave()->isActive());
    EXPECT_EQ(stored().defaultPrompt, "Quit soon");

    // An equal configuration counts as an instruction edit that has nothing to write.
    writes.clear();
    model->setConfiguration(model->configuration());
    EXPECT_TRUE(pendingSave()->isActive());
    model->flushSettings();
    EXPECT_EQ(writes[mirrorKey], 0);
}

TEST_F(RewritingSettingsReactionsTest, AddingARuleSavesAtOnceAndChangingItsTextWaits)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();

    model->addRule({"org.gnome.TextEditor", "Text Editor"});
    EXPECT_FALSE(pendingSave()->isActive());
    EXPECT_EQ(stored().appRules.size(), 1u);
    EXPECT_EQ(told, (std::vector<QString> {"companion.settingsChanged"}));

    edit([](auto& next) { next.appRules[0].prompt = "Formal."; });
    EXPECT_TRUE(pendingSave()->isActive());
    edit([](auto& next) { next.appRules[0].isEnabled = false; });
    EXPECT_FALSE(pendingSave()->isActive());
    EXPECT_EQ(stored().appRules[0].prompt, "Formal.");
    EXPECT_FALSE(stored().appRules[0].isEnabled);
}

TEST_F(RewritingSettingsReactionsTest, ReadOnlySettingsUndoEveryChangeAndWriteNothing)
{
    const QByteArray newer = R"({"version":2,"configuration":{}})";
    folder.writeFile("Settings/rewriting.json", newer);
    makeModel();
    ASSERT_TRUE(model->settingsAreReadOnly());
    ASSERT_TRUE(model->settingsStorageMessage());
    EXPECT_TRUE(history.revisions().empty());
    const auto before = model->configuration();

    edit([](auto& next) { next.isEnabled = !next.isEnabled; });
    EXPECT_EQ(model->configuration(), before);
    typeInstruction("Ignored");
    EXPECT_EQ(model->configuration(), before);
    EXPECT_FALSE(pendingSave()->isActive());
    model->flushSettings();

    PromptRevision revision;
    revision.target = PromptRevisionTarget::defaultInstruction();
    revision.text = "Earlier";
    model->restorePrompt(revision);
    EXPECT_TRUE(history.revisions().empty());
    EXPECT_EQ(model->configuration(), before);

    model->retrySavedSettings();
    EXPECT_TRUE(model->settingsAreReadOnly());
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(folder.readFile("Settings/rewriting.json"), newer);
    EXPECT_EQ(writes[mirrorKey], 0);
    EXPECT_TRUE(history.revisions().empty());
    EXPECT_EQ(told, (std::vector<QString> {"companion.settingsChanged"})); // told of the reload

    // Once the newer file is gone, a retry makes the settings writable and checks the server.
    QFile::remove(folder.filePath("Settings/rewriting.json"));
    model->retrySavedSettings();
    EXPECT_FALSE(model->settingsAreReadOnly());
    EXPECT_EQ(model->settingsStorageMessage(), std::nullopt);
    EXPECT_FALSE(history.revisions().empty());
    EXPECT_EQ(started, (std::vector<Task> {Task::checkConnection}));
}

TEST_F(RewritingSettingsReactionsTest, AFailedSaveRevertsKeepsGrantsAndShowsTheSentence)
{
    const auto ollama = configured(LLMProvider::ollama, "llama3");
    storeConfiguration(ollama);
    storeGrantsFor(ollama);
    makeModel();
    blockSaving();

    edit([](auto& next) { next.provider = LLMProvider::openAI; });

    EXPECT_EQ(model->configuration(), ollama);
    EXPECT_EQ(stored(), ollama);
    EXPECT_TRUE(anyGrant());
    EXPECT_EQ(model->learning().learningModel, "learner");
    EXPECT_EQ(model->settingsStorageMessage(), Model::saveFailedMessage);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(started.empty());

    unblockSaving();
    edit([](auto& next) { next.model = "qwen"; });
    EXPECT_EQ(model->settingsStorageMessage(), std::nullopt);
    EXPECT_EQ(stored().model, "qwen");
}

TEST_F(RewritingSettingsReactionsTest, ReadingLessContextDropsWhatWasKept)
{
    const auto openAI = configured(LLMProvider::openAI);
    storeConfiguration(openAI);
    storeGrantsFor(openAI);
    makeModel();

    auto context = model->writingContext();
    context.excludedBundleIdentifiers << "org.mozilla.thunderbird";
    model->setWritingContext(context);
    EXPECT_EQ(contextRemovedFrom, (std::vector<QStringList> {{"org.mozilla.thunderbird"}}));
    EXPECT_TRUE(model->learning().contextGrant);

    told.clear();
    context.isEnabled = false;
    model->setWritingContext(context);
    EXPECT_EQ(model->learning().contextGrant, std::nullopt);
    EXPECT_EQ(LearningSettings::load(defaults).contextGrant, std::nullopt);
    EXPECT_FALSE(WritingContextSettings::load(defaults).isEnabled);
    EXPECT_EQ(told,
              (std::vector<QString> {"knowledgeSettingsChanged", "removeAllContext", "companion.settingsChanged"}));
}

TEST_F(RewritingSettingsReactionsTest, TheLearningSwitchStoresAnExplicitChoice)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    ASSERT_TRUE(model->learningEnabled());

    model->setLearningEnabled(false);
    EXPECT_EQ(model->learning().choice, false);
    EXPECT_EQ(LearningSettings::load(defaults).choice, false);
    EXPECT_EQ(told, (std::vector<QString> {"discardFollowing", "knowledgeSettingsChanged"}));

    model->setRewritingEnabled(true);
    EXPECT_FALSE(model->learningEnabled());
    model->setLearningEnabled(true);
    model->setRewritingEnabled(false);
    EXPECT_TRUE(model->learningEnabled());
}

TEST_F(RewritingSettingsReactionsTest, TheRewritingSwitchVerifiesAnUnverifiedCloudDestinationFirst)
{
    storeConfiguration(configured(LLMProvider::anthropic, "claude", false));
    makeModel();

    model->setRewritingEnabled(true);
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_EQ(started, (std::vector<Task> {Task::verifySelectedCloudModel}));
    EXPECT_EQ(writes[mirrorKey], 0);

    edit([](auto& next) { next.provider = LLMProvider::ollama; });
    started.clear();
    model->setRewritingEnabled(false);
    model->setRewritingEnabled(true);
    EXPECT_TRUE(model->configuration().isEnabled);
    EXPECT_TRUE(stored().isEnabled);
    EXPECT_TRUE(started.empty());
}

TEST_F(RewritingSettingsReactionsTest, TheKeyringAnswerForAnEarlierProviderIsDropped)
{
    storeConfiguration(configured(LLMProvider::openAI));
    secrets.items[{keyringService, "openAI"}] = "sk-1";
    secrets.hold();
    makeModel();

    edit([](auto& next) { next.provider = LLMProvider::anthropic; });
    secrets.release();
    settle();
    EXPECT_FALSE(model->hasStoredAPIKey());

    edit([](auto& next) { next.provider = LLMProvider::openAI; });
    settle();
    EXPECT_TRUE(model->hasStoredAPIKey());
}

TEST_F(RewritingSettingsReactionsTest, TheCompanionMayPasteOnlyWhileItSuggestsAndIsReady)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    auto companion = model->companion();
    companion.suggests = true;
    model->setCompanion(companion);
    EXPECT_TRUE(model->mayPost("org.gnome.TextEditor"));
    EXPECT_FALSE(model->mayPost("org.keepassxc.KeePassXC"));

    auto context = model->writingContext();
    context.excludedBundleIdentifiers << "org.gnome.TextEditor";
    model->setWritingContext(context);
    EXPECT_FALSE(model->mayPost("org.gnome.TextEditor"));

    edit([](auto& next) { next.model.clear(); });
    EXPECT_FALSE(model->mayPost("org.gnome.Gedit"));
    EXPECT_EQ(model->currentSettings().rewriting, model->configuration());
    EXPECT_EQ(model->currentSettings().companion, model->companion());
}

TEST_F(RewritingSettingsReactionsTest, TheFirstAppearanceChecksTheConnectionOncePerRun)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        std::vector<Task> started;
    };
    auto located = configured(LLMProvider::claudeCode);
    located.endpoint = "/usr/bin/claude";
    const std::vector<Case> cases {
        {"local server", configured(LLMProvider::ollama), {Task::checkConnection}},
        {"agent tool with a path", located, {Task::checkConnection}},
        {"agent tool without one", configured(LLMProvider::geminiCLI), {Task::locateAgentHarness}},
        {"cloud service", configured(LLMProvider::groq), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(test.configuration);
        makeModel();
        started.clear();

        model->refreshConnectionIfNeeded();
        model->refreshConnectionIfNeeded();
        EXPECT_EQ(started, test.started);
    }
}
