#include "RewritingSettingsFixture.h"

#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"

namespace {

class RewritingSettingsOllamaTest : public RewritingSettingsFixture {
protected:
    static inline const LocalLLMModel gemma {"gemma3:4b", "Gemma 3 4B", std::nullopt};
    static inline const LocalLLMModel qwen {"qwen3.5:9b", "Qwen 3.5 9B", std::nullopt};

    QString message() const { return model->connectionMessage().value_or(QStringLiteral("<none>")); }

    // The server lists both models and holds both in memory.
    void listBoth()
    {
        model->checkConnection();
        connection.answer("availableModels", std::vector<LocalLLMModel> {gemma, qwen});
        connection.answer("loadedOllamaModels", QSet<QString> {gemma.id, qwen.id});
    }
};

}

TEST_F(RewritingSettingsOllamaTest, ModelsInMemoryAreAskedOnlyOfOllamaAndAFailureEmptiesThem)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    listBoth();

    // An answer for an endpoint the user left changes nothing.
    model->refreshLoadedModels();
    edit([](auto& next) { next.endpoint = "http://127.0.0.1:9999"; });
    connection.answer("loadedOllamaModels", QSet<QString> {gemma.id});
    EXPECT_EQ(model->loadedModelIDs(), (QSet<QString> {gemma.id, qwen.id}));

    model->refreshLoadedModels();
    connection.fail("loadedOllamaModels", LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint));
    EXPECT_TRUE(model->loadedModelIDs().isEmpty());
    EXPECT_EQ(model->connectionMessage(), std::nullopt); // cleared by the endpoint change, not set by the failure

    storeConfiguration(configured(LLMProvider::openAICompatible));
    makeModel();
    const int asked = connection.timesCalled("loadedOllamaModels");
    awaitTask(model->refreshLoadedModels());
    EXPECT_EQ(connection.timesCalled("loadedOllamaModels"), asked);
}

TEST_F(RewritingSettingsOllamaTest, ADownloadIsTrimmedListedApartAndSelected)
{
    storeConfiguration(configured(LLMProvider::ollama, "qwen3.5:9b", false));
    makeModel();
    for (const QString blank : {"", "  \n"}) {
        model->setModelToPull(blank);
        awaitTask(model->pullModel());
        EXPECT_TRUE(connection.calls.empty());
        EXPECT_FALSE(model->isPullingModel());
        EXPECT_EQ(model->connectionMessage(), std::nullopt);
    }

    model->setModelToPull(" gemma3:4b \n");
    model->pullModel();
    EXPECT_TRUE(model->isPullingModel());
    EXPECT_EQ(message(), "Downloading gemma3:4b…");
    EXPECT_EQ(connection.last("pullOllamaModel").arguments,
              (QStringList {"gemma3:4b", defaultEndpoint(LLMProvider::ollama)}));
    connection.answer("pullOllamaModel");
    const auto listing = connection.last("availableModels").configuration;
    EXPECT_EQ(listing.model, "gemma3:4b");
    EXPECT_EQ(listing.defaultPrompt, LLMPostProcessingConfiguration().defaultPrompt);
    connection.answer("availableModels", std::vector<LocalLLMModel> {qwen, gemma});

    EXPECT_EQ(model->modelToPull(), QString());
    EXPECT_EQ(model->configuration().model, "gemma3:4b");
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_EQ(stored(), model->configuration());
    EXPECT_EQ(message(), "Connected. gemma3:4b is ready.");
    EXPECT_EQ(model->availableModels(), (std::vector<LocalLLMModel> {qwen, gemma}));
    EXPECT_FALSE(model->isPullingModel());

    // A listing that fails keeps the name and selects nothing.
    model->setModelToPull("llama3");
    model->pullModel();
    connection.answer("pullOllamaModel");
    connection.fail("availableModels", LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint));
    EXPECT_EQ(model->modelToPull(), "llama3");
    EXPECT_EQ(model->configuration().model, "gemma3:4b");
    EXPECT_EQ(message(), "The provider endpoint is invalid or not permitted.");
    EXPECT_FALSE(model->isPullingModel());

    // A download that outlives the provider leaves its sentence and only ends.
    model->pullModel();
    edit([](auto& next) { next.provider = LLMProvider::openAICompatible; });
    connection.answer("pullOllamaModel");
    EXPECT_FALSE(model->isPullingModel());
    EXPECT_EQ(model->modelToPull(), "llama3");
    EXPECT_FALSE(connection.isWaiting("availableModels"));
}

TEST_F(RewritingSettingsOllamaTest, RemovingTheModelEverySettingNamesClearsThemAllAndSwitchesRewritingOff)
{
    storeConfiguration(configured(LLMProvider::ollama, gemma.id, true));
    LearningSettings learning;
    learning.learningModel = "  gemma3:4b ";
    learning.save(defaults);
    WritingCompanionSettings companion;
    companion.model = gemma.id;
    companion.save(defaults);
    makeModel();
    listBoth();

    model->deleteModel(gemma);
    EXPECT_TRUE(model->isDeletingModel());
    connection.answer("deleteOllamaModel");

    EXPECT_EQ(model->availableModels(), std::vector<LocalLLMModel> {qwen});
    EXPECT_EQ(model->loadedModelIDs(), QSet<QString> {qwen.id});
    EXPECT_EQ(model->learning().learningModel, std::nullopt);
    EXPECT_EQ(model->companion().model, std::nullopt);
    EXPECT_EQ(model->configuration().model, QString());
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_EQ(stored(), model->configuration());
    EXPECT_EQ(LearningSettings::load(defaults).learningModel, std::nullopt);
    EXPECT_EQ(message(), "Removed Gemma 3 4B. Rewriting is off, so Tarvik will paste transcripts as spoken.");
    EXPECT_FALSE(model->isDeletingModel());

    // Another model: gone from the lists, rewriting untouched.
    edit([](auto& next) { next.model = "llama3"; });
    edit([](auto& next) { next.isEnabled = true; });
    model->deleteModel(qwen);
    connection.answer("deleteOllamaModel");
    EXPECT_TRUE(model->availableModels().empty());
    EXPECT_TRUE(model->loadedModelIDs().isEmpty());
    EXPECT_TRUE(model->configuration().isEnabled);
    EXPECT_EQ(message(), "Removed Qwen 3.5 9B from this computer.");
}

TEST_F(RewritingSettingsOllamaTest, RemovalAndUnloadingAnswersApplyOnlyToTheirEndpoint)
{
    storeConfiguration(configured(LLMProvider::ollama, gemma.id, true));
    makeModel();
    listBoth();

    // A failed removal says why and keeps the model.
    model->deleteModel(gemma);
    connection.fail("deleteOllamaModel", LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint));
    EXPECT_EQ(message(), "The provider endpoint is invalid or not permitted.");
    EXPECT_EQ(model->availableModels().size(), 2u);
    EXPECT_FALSE(model->isDeletingModel());

    // A failed unload names the model; a passed one takes it out of memory.
    model->unloadModel(gemma);
    EXPECT_EQ(model->unloadingModelID(), gemma.id);
    connection.fail("unloadOllamaModel", LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint));
    EXPECT_EQ(message(), "Could not unload Gemma 3 4B: The provider endpoint is invalid or not permitted.");
    EXPECT_TRUE(model->loadedModelIDs().contains(gemma.id));
    EXPECT_EQ(model->unloadingModelID(), std::nullopt);
    model->unloadModel(gemma);
    connection.answer("unloadOllamaModel");
    EXPECT_EQ(model->loadedModelIDs(), QSet<QString> {qwen.id});

    // Answers that arrive after the endpoint changed only end the operation.
    model->deleteModel(qwen);
    model->unloadModel(qwen);
    edit([](auto& next) { next.endpoint = "http://127.0.0.1:9999"; });
    listBoth();
    connection.answer("deleteOllamaModel");
    connection.fail("unloadOllamaModel", LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint));
    EXPECT_EQ(model->availableModels().size(), 2u);
    EXPECT_TRUE(model->loadedModelIDs().contains(qwen.id));
    EXPECT_EQ(message(), "Connected. Found 2 local models.");
    EXPECT_FALSE(model->isDeletingModel());
    EXPECT_EQ(model->unloadingModelID(), std::nullopt);
}

TEST_F(RewritingSettingsOllamaTest, OllamaIsStartedWhenFoundAndOtherwiseItsDownloadPageOpens)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    model->refreshConnectionIfNeeded();
    EXPECT_EQ(model->ollamaApplicationURL(), std::nullopt);
    model->openOrInstallOllama();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "https");
    EXPECT_EQ(opened[0].path(), "/download/linux");
    EXPECT_TRUE(ollamaStarted.empty());

    ollamaExecutable = "/usr/local/bin/ollama";
    model->refreshLoadedModels();
    connection.answer("loadedOllamaModels", QSet<QString> {});
    EXPECT_EQ(model->ollamaApplicationURL(), "/usr/local/bin/ollama");
    model->openOrInstallOllama();
    EXPECT_EQ(ollamaStarted, std::vector<QString> {"/usr/local/bin/ollama"});
    EXPECT_EQ(opened.size(), 1u);
}

TEST(OllamaQuickModels, AreTheFourSuggestionsBestFirst)
{
    QStringList ids;
    for (const auto& suggestion : RewritingSettingsModel::ollamaQuickModels()) {
        ids.append(suggestion.id);
    }
    EXPECT_EQ(ids, (QStringList {"qwen3.5:9b", "qwen3.5:4b", "qwen3.5:27b", "gemma3:4b"}));
}
