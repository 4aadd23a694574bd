#include "Views/AppNavigator.h"
#include "Views/Screens/Models/RewritingModelSection.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"

namespace {

class RewritingModelSectionTest : public RewritingSettingsFixture {
protected:
    RewritingModelSection& show(LLMProvider provider, const QString& modelName = "model-1",
                                std::optional<QString> endpoint = std::nullopt)
    {
        auto configuration = configured(provider, modelName, false);
        configuration.endpoint = endpoint.value_or(defaultEndpoint(provider));
        storeConfiguration(configuration);
        makeModel();
        section = std::make_unique<RewritingModelSection>(*model, navigator);
        return *section;
    }

    // The provider's check lists these models, and an Ollama server holds `loaded` in memory.
    void list(const std::vector<LocalLLMModel>& models, const QSet<QString>& loaded = {})
    {
        model->checkConnection();
        if (isAgentHarness(model->configuration().provider)) {
            connection.answer("agentHarnessStatus", AgentHarnessStatus {"1.0", models, false, std::nullopt});
            return;
        }
        connection.answer("availableModels", models);
        if (model->configuration().provider == LLMProvider::ollama) {
            connection.answer("loadedOllamaModels", loaded);
        }
    }

    static std::vector<LocalLLMModel> named(const QStringList& ids)
    {
        std::vector<LocalLLMModel> models;
        for (const QString& id : ids) {
            models.push_back({id, id, std::nullopt});
        }
        return models;
    }

    QStringList shownIDs() const
    {
        QStringList ids;
        for (const auto& row : section->modelRows()) {
            ids.append(row.model.id);
        }
        return ids;
    }

    const RewritingModelSection::Row& row(const QString& id) const
    {
        rows = section->modelRows();
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.model.id == id; });
        if (found == rows.end()) {
            throw std::logic_error("no such row");
        }
        return *found;
    }

    // Every call still waiting fails while the model is there to hear it.
    void TearDown() override
    {
        while (connection.isWaiting({})) {
            connection.fail({}, std::runtime_error("the test ended"));
        }
    }

    AppNavigator navigator {defaults};
    std::unique_ptr<RewritingModelSection> section;
    mutable std::vector<RewritingModelSection::Row> rows;
};

}

TEST_F(RewritingModelSectionTest, EachProviderShowsItsPartsOfTheCard)
{
    const QString pickOrEnter = "Choose a model below, or enter an exact model ID.";
    struct Case {
        LLMProvider provider;
        bool field, download, list, localNote;
        QString label, placeholder, help;
    };
    const std::vector<Case> cases {
        {LLMProvider::ollama, false, true, true, false, "Model ID", "qwen3.5:9b", pickOrEnter},
        {LLMProvider::openAICompatible, false, false, true, true, "Model ID", "Enter the model or deployment name",
         pickOrEnter},
        {LLMProvider::openAI, true, false, true, false, "Model ID", "gpt-5.4-mini", pickOrEnter},
        {LLMProvider::azureOpenAI, true, false, false, false, "Deployment name", "Enter the Azure deployment name",
         "Type the deployment name from Azure AI Foundry, not the model name."},
        {LLMProvider::customOpenAICompatible, true, false, true, false, "Model ID",
         "Enter the model or deployment name", pickOrEnter},
        {LLMProvider::claudeCode, true, false, true, false, "Model ID", "Leave blank to use the tool's default model",
         "Enter a model ID the tool accepts, or leave it blank for its default. A small, fast model keeps dictation "
         "quick."},
        {LLMProvider::customCommand, true, false, false, false, "Model ID",
         "Leave blank to use the tool's default model",
         "Optional. Tarvik passes the model to the command as the TARVIK_MODEL environment variable."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(toRaw(test.provider).toStdString());
        auto& card = show(test.provider);
        EXPECT_EQ(card.showsModelField(), test.field);
        EXPECT_EQ(card.showsDownload(), test.download);
        EXPECT_EQ(card.showsModelList(), test.list);
        EXPECT_EQ(card.showsLocalRuntimeNote(), test.localNote);
        EXPECT_EQ(card.modelLabel(), test.label);
        EXPECT_EQ(card.modelPlaceholder(), test.placeholder);
        EXPECT_EQ(card.modelHelp(), test.help);
        EXPECT_EQ(card.listTitle(), displayName(test.provider) + " models");
        EXPECT_EQ(card.rewritingStatus(), "Rewriting is off");
    }

    auto& tool = show(LLMProvider::claudeCode, "", "/usr/local/bin/claude");
    list(named({"haiku"}));
    EXPECT_EQ(tool.modelHelp(),
              "Choose a model below or enter any model ID the tool accepts. Leave it blank for its "
              "default. A small, fast model keeps dictation quick.");
}

TEST_F(RewritingModelSectionTest, TheTestNeedsAModelOrForAnAgentToolAUsablePath)
{
    struct Case {
        LLMProvider provider;
        QString model, endpoint;
        bool canTest;
    };
    const std::vector<Case> cases {
        {LLMProvider::openAI, "gpt-5.4-mini", defaultEndpoint(LLMProvider::openAI), true},
        {LLMProvider::openAI, " \n\t", defaultEndpoint(LLMProvider::openAI), false},
        {LLMProvider::azureOpenAI, "", "https://mine.openai.azure.com", false},
        {LLMProvider::customCommand, "", "/usr/local/bin/rewrite", true},
        {LLMProvider::claudeCode, "", "/usr/local/bin/claude", true},
        {LLMProvider::claudeCode, "haiku", "/usr/local/bin/", false},
        {LLMProvider::claudeCode, "haiku", "bin/claude", false},
        {LLMProvider::claudeCode, "haiku", "/usr/local/bin/claude\n", false},
        {LLMProvider::claudeCode, "haiku", "", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(toRaw(test.provider).toStdString() + " " + test.endpoint.toStdString());
        EXPECT_EQ(show(test.provider, test.model, test.endpoint).canTestConnection(), test.canTest);
    }

    auto& card = show(LLMProvider::openAI, "gpt-5.4-mini");
    EXPECT_EQ(card.testTitle(), "Test connection");
    card.test();
    EXPECT_EQ(card.testTitle(), "Testing…");
    EXPECT_FALSE(card.canTestConnection());
    connection.answer("verifyCloudRefinementConnection", 0.8);
    EXPECT_TRUE(card.canTestConnection());
    EXPECT_EQ(card.rewritingStatus(), "Rewriting is on");
}

TEST_F(RewritingModelSectionTest, AnEmptyListSaysWhatToDoForEachKindOfProvider)
{
    auto& tool = show(LLMProvider::geminiCLI, "", "/usr/local/bin/gemini");
    EXPECT_EQ(tool.emptyListText(), "Gemini CLI did not list its models. Enter a model ID above.");
    model->checkConnection();
    EXPECT_EQ(tool.emptyListText(), "Looking for the models Gemini CLI offers…");
    connection.answer("agentHarnessStatus", AgentHarnessStatus {});

    EXPECT_EQ(show(LLMProvider::openAICompatible).emptyListText(), "Refresh to see the models available here.");
    auto& cloud = show(LLMProvider::groq);
    EXPECT_EQ(cloud.emptyListText(), "Save an API key, then refresh to see your models.");
    list(named({"llama"}));
    EXPECT_EQ(cloud.emptyListText(), QString());
}

TEST_F(RewritingModelSectionTest, TheSearchFiltersNamesAndIdentifiersOfALongList)
{
    auto& card = show(LLMProvider::openRouter);
    std::vector<LocalLLMModel> models = named({"a/one", "a/two", "a/three", "a/four", "a/five"});
    models.push_back({"meta/llama-70b", "Llama 70B", QStringLiteral("Fast")});
    list(models);
    EXPECT_FALSE(card.showsSearch()) << "six models";
    models.push_back({"x/fast-7", "Quick", QStringLiteral("Very quick")});
    list(models);
    ASSERT_TRUE(card.showsSearch());
    EXPECT_EQ(card.searchPlaceholder(), "Search OpenRouter models");

    card.setSearchQuery("  LLAMA ");
    EXPECT_EQ(shownIDs(), QStringList {"meta/llama-70b"});
    card.setSearchQuery("FAST");
    EXPECT_EQ(shownIDs(), QStringList {"x/fast-7"}) << "the identifier counts; the detail does not";
    card.setSearchQuery("A/T");
    EXPECT_EQ(shownIDs(), (QStringList {"a/two", "a/three"}));
    EXPECT_EQ(card.noMatchText(), QString());

    card.setSearchQuery(" Very ");
    EXPECT_EQ(shownIDs(), QStringList());
    EXPECT_EQ(card.noMatchText(), "No models match \u201C Very \u201D.");

    card.setSearchQuery("  ");
    EXPECT_EQ(shownIDs().size(), 7);

    card.setSearchQuery("llama");
    list(named({"a/one", "a/llama"}));
    EXPECT_FALSE(card.showsSearch());
    EXPECT_EQ(shownIDs(), QStringList {"a/llama"}) << "the query outlives the search field";
    auto configuration = model->configuration();
    configuration.endpoint = "https://openrouter.ai/api/v2";
    model->setConfiguration(configuration);
    EXPECT_EQ(card.searchQuery(), "llama") << "only a new provider empties it";
    configuration.provider = LLMProvider::groq;
    model->setConfiguration(configuration);
    EXPECT_EQ(card.searchQuery(), QString());
}

TEST_F(RewritingModelSectionTest, RowsMarkTheirModelAndHoldBackButtonsWhileSomethingRuns)
{
    LearningSettings learning;
    learning.learningModel = " gemma3:4b\n";
    learning.save(defaults);
    auto& card = show(LLMProvider::ollama, "qwen3.5:9b");
    list(named({"qwen3.5:9b", "gemma3:4b", "Qwen3.5:9b "}), {"gemma3:4b"});

    EXPECT_TRUE(row("qwen3.5:9b").selected);
    EXPECT_FALSE(row("Qwen3.5:9b ").selected) << "compared exactly";
    EXPECT_TRUE(row("gemma3:4b").usedForLearning);
    EXPECT_FALSE(row("qwen3.5:9b").usedForLearning);
    EXPECT_TRUE(row("gemma3:4b").loaded);
    EXPECT_TRUE(row("gemma3:4b").canUnload);
    EXPECT_FALSE(row("qwen3.5:9b").loaded);
    EXPECT_TRUE(row("gemma3:4b").canUse);
    EXPECT_TRUE(row("gemma3:4b").showsRemove);
    EXPECT_TRUE(row("gemma3:4b").canRemove);

    card.unloadModel("gemma3:4b");
    EXPECT_TRUE(row("gemma3:4b").unloading);
    EXPECT_FALSE(row("gemma3:4b").canUnload);
    connection.answer("unloadOllamaModel");
    EXPECT_FALSE(row("gemma3:4b").unloading);

    model->checkConnection();
    EXPECT_FALSE(row("gemma3:4b").canUse);
    EXPECT_FALSE(row("gemma3:4b").canRemove);
    connection.answer("availableModels", named({"qwen3.5:9b", "gemma3:4b"}));
    connection.answer("loadedOllamaModels", QSet<QString> {"gemma3:4b"});
    ASSERT_TRUE(row("gemma3:4b").loaded);

    card.fillDownload("qwen3.5:4b");
    EXPECT_EQ(card.downloadTitle(), "Download");
    card.download();
    EXPECT_EQ(card.downloadTitle(), "Preparing…");
    EXPECT_FALSE(card.canDownload());
    EXPECT_FALSE(row("gemma3:4b").canUse);
    EXPECT_FALSE(row("gemma3:4b").canRemove);
    EXPECT_TRUE(row("gemma3:4b").canUnload);
    connection.fail("pullOllamaModel", std::runtime_error("no such model"));

    card.useModel("gemma3:4b");
    EXPECT_EQ(model->configuration().model, "gemma3:4b");
    EXPECT_TRUE(model->configuration().isEnabled) << "a local model is used at once";
    EXPECT_TRUE(row("gemma3:4b").selected);

    auto& cloud = show(LLMProvider::openAI);
    list(named({"gpt-5.4-mini"}));
    EXPECT_FALSE(row("gpt-5.4-mini").showsRemove);
    EXPECT_FALSE(row("gpt-5.4-mini").loaded);
    cloud.test();
    EXPECT_FALSE(row("gpt-5.4-mini").canUse);
    connection.answer("verifyCloudRefinementConnection", 0.5);
}

TEST_F(RewritingModelSectionTest, TheDownloadNeedsANameAndAQuietServer)
{
    auto& card = show(LLMProvider::ollama);
    const QVariantList suggestions = card.suggestedDownloads();
    ASSERT_FALSE(suggestions.isEmpty());
    EXPECT_EQ(suggestions[0].toMap()["id"], "qwen3.5:9b");
    EXPECT_EQ(suggestions[0].toMap()["detail"], "Default \u00B7 best balance of quality and speed");

    for (const QString blank : {"", "  ", "\n"}) {
        card.setModelToPull(blank);
        EXPECT_FALSE(card.canDownload());
    }
    card.setModelToPull(" gemma3:4b ");
    EXPECT_TRUE(card.canDownload());
    model->checkConnection();
    EXPECT_FALSE(card.canDownload());
    connection.answer("availableModels", std::vector<LocalLLMModel> {});

    card.fillDownload("qwen3.5:9b");
    EXPECT_EQ(card.modelToPull(), "qwen3.5:9b");
    EXPECT_FALSE(connection.isWaiting("pullOllamaModel")) << "a suggestion starts nothing";
}

TEST_F(RewritingModelSectionTest, RemovalWaitsForConfirmationAndDisablesTheListWhileItRuns)
{
    auto& card = show(LLMProvider::ollama, "gemma3:4b");
    list({{"gemma3:4b", "Gemma 3 4B", std::nullopt}, {"qwen3.5:9b", "Qwen", std::nullopt}});
    EXPECT_EQ(card.removalTitle(), "Remove model?");

    card.askToRemove("gemma3:4b");
    EXPECT_TRUE(card.isRemovalPending());
    EXPECT_EQ(card.removalTitle(), "Remove Gemma 3 4B?");
    card.cancelRemoval();
    EXPECT_FALSE(card.isRemovalPending());
    card.confirmRemoval();
    EXPECT_EQ(connection.timesCalled("deleteOllamaModel"), 0);

    card.askToRemove("gemma3:4b");
    card.confirmRemoval();
    EXPECT_FALSE(card.isRemovalPending());
    ASSERT_TRUE(connection.isWaiting("deleteOllamaModel"));
    EXPECT_EQ(connection.last("deleteOllamaModel").arguments[0], "gemma3:4b");
    EXPECT_TRUE(card.isDeletingModel());
    EXPECT_FALSE(row("qwen3.5:9b").canUse);
    EXPECT_FALSE(row("qwen3.5:9b").canRemove);
    connection.answer("deleteOllamaModel");
}

TEST_F(RewritingModelSectionTest, OpenRewritingGoesToTheRewritingPage)
{
    show(LLMProvider::ollama).openRewriting();
    EXPECT_EQ(navigator.selection(), SidebarItem::rewriting);
}
