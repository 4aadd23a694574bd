#include "RewritingSettingsFixture.h"

#include "Services/KeychainError.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"

#include <QLocale>
#include <QSignalSpy>

namespace {

class RewritingSettingsConnectionTest : public RewritingSettingsFixture {
protected:
    static inline const std::vector<LocalLLMModel> twoModels {{"llama3", "Llama 3", std::nullopt},
                                                              {"qwen", "Qwen", std::nullopt}};
    static inline const QString savedMessage =
        QStringLiteral("Saved the API key in the system keyring. Test the connection to turn rewriting back on.");

    QByteArray storedKey() const
    {
        const auto item = secrets.items.find({keyringService, "openAI"});
        return item == secrets.items.end() ? QByteArray() : item->second;
    }
    QString message() const { return model->connectionMessage().value_or(QStringLiteral("<none>")); }

    // The stored settings become those of a newer version, which the store refuses to overwrite.
    void protectStoredSettings() { folder.writeFile("Settings/rewriting.json", R"({"version":2,"configuration":{}})"); }
};

}

TEST_F(RewritingSettingsConnectionTest, ResultsForAnOlderDestinationModelOrKeyPublishNothing)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        bool verifies; // a test, else a check
        std::function<void()> change;
    };
    const std::vector<Case> cases {
        {"check, then another provider", configured(LLMProvider::ollama, ""), false,
         [this] { edit([](auto& next) { next.provider = LLMProvider::openAICompatible; }); }},
        {"check, then another endpoint", configured(LLMProvider::ollama, ""), false,
         [this] { edit([](auto& next) { next.endpoint = "http://127.0.0.1:9999"; }); }},
        {"test, then another model", configured(LLMProvider::openAI, "gpt-a", false), true,
         [this] { edit([](auto& next) { next.model = "gpt-b"; }); }},
        {"test, then a new key", configured(LLMProvider::openAI, "gpt-a", false), true,
         [this] {
             model->setApiKeyInput("sk-new");
             awaitTask(model->saveCloudAPIKey());
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(test.configuration);
        makeModel();
        if (test.verifies) {
            model->verifySelectedCloudModel();
        } else {
            model->checkConnection();
        }
        test.change();
        const auto configuration = model->configuration();
        const auto sentence = model->connectionMessage();

        if (test.verifies) {
            connection.answer("verifyCloudRefinementConnection", 0.8);
        } else {
            connection.answer("availableModels", twoModels);
        }

        EXPECT_EQ(model->configuration(), configuration);
        EXPECT_EQ(model->connectionMessage(), sentence);
        EXPECT_TRUE(model->availableModels().empty());
        EXPECT_FALSE(model->isCheckingConnection());
        EXPECT_FALSE(model->isVerifyingRefinement());
        EXPECT_FALSE(connection.isWaiting("loadedOllamaModels"));
    }
}

TEST_F(RewritingSettingsConnectionTest, ACheckWithoutAModelTakesTheFirstListedOne)
{
    // A local server: the plural local sentence, nothing tested, rewriting as it was.
    storeConfiguration(configured(LLMProvider::ollama, "", false));
    makeModel();
    model->checkConnection();
    EXPECT_TRUE(model->isCheckingConnection());
    connection.answer("availableModels", twoModels);
    EXPECT_EQ(model->configuration().model, "llama3");
    EXPECT_EQ(stored().model, "llama3");
    connection.answer("loadedOllamaModels", QSet<QString> {"qwen"});
    EXPECT_EQ(message(), "Connected. Found 2 local models.");
    EXPECT_EQ(model->loadedModelIDs(), QSet<QString> {"qwen"});
    EXPECT_EQ(connection.timesCalled("verifyCloudRefinementConnection"), 0);
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_FALSE(model->isCheckingConnection());

    // A cloud service: the test follows, and its sentence is the outcome.
    storeConfiguration(configured(LLMProvider::openAI, "", false));
    secrets.items[{keyringService, "openAI"}] = "sk-1";
    makeModel();
    model->checkConnection();
    connection.answer("availableModels", std::vector<LocalLLMModel> {{"gpt-a", "GPT A", {}}, {"gpt-b", "GPT B", {}}});
    EXPECT_EQ(model->configuration().model, "gpt-a");
    EXPECT_EQ(message(), "Testing OpenAI…");
    EXPECT_TRUE(model->isCheckingConnection());
    EXPECT_EQ(connection.last("verifyCloudRefinementConnection").configuration.model, "gpt-a");
    connection.answer("verifyCloudRefinementConnection", 2.36);
    EXPECT_EQ(message(),
              "Connected in 2.4 s. OpenAI responded to a short test request. Full rewrites take longer "
              "as the reply grows.");
    EXPECT_TRUE(model->configuration().isEnabled);
    EXPECT_TRUE(model->configuration().isCloudConnectionVerified);
    EXPECT_EQ(stored(), model->configuration());
    EXPECT_FALSE(model->isCheckingConnection());
    EXPECT_FALSE(model->isVerifyingRefinement());
}

TEST_F(RewritingSettingsConnectionTest, ACheckCountsTheListedModelsAndLeavesASetCloudModelAsItWas)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        std::vector<LocalLLMModel> models;
        QString sentence;
    };
    const std::vector<Case> cases {
        {"cloud, three",
         configured(LLMProvider::anthropic, "claude-1"),
         {{"a", "A", {}}, {"b", "B", {}}, {"c", "C", {}}},
         "Connected. Found 3 models."},
        {"local, one",
         configured(LLMProvider::openAICompatible, "m"),
         {{"m", "M", {}}},
         "Connected. Found 1 local model."},
        {"local, none", configured(LLMProvider::openAICompatible, "m"), {}, "Connected. Found 0 local models."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(test.configuration);
        makeModel();
        model->checkConnection();
        connection.answer("availableModels", test.models);
        EXPECT_EQ(message(), test.sentence);
        EXPECT_EQ(model->availableModels(), test.models);
        EXPECT_EQ(model->configuration(), test.configuration);
        EXPECT_EQ(connection.timesCalled("verifyCloudRefinementConnection"), 0);
        EXPECT_EQ(connection.timesCalled("loadedOllamaModels"), 0);
    }

    // A failed listing shows the error and keeps the earlier list.
    model->checkConnection();
    connection.fail("availableModels", LLMPostProcessingError(LLMPostProcessingError::Case::unsafeEndpoint));
    EXPECT_EQ(message(), "The provider endpoint is invalid or not permitted.");
    EXPECT_FALSE(model->isCheckingConnection());
}

TEST_F(RewritingSettingsConnectionTest, AzureIsNeverListed)
{
    storeConfiguration(configured(LLMProvider::azureOpenAI, ""));
    makeModel();
    awaitTask(model->checkConnection());
    EXPECT_EQ(message(), "Enter an Azure deployment name, then test the connection.");
    EXPECT_TRUE(connection.calls.empty());
    EXPECT_FALSE(model->isCheckingConnection());
}

TEST_F(RewritingSettingsConnectionTest, TestsReportTheirSecondsWithOneDecimalAndTheirFailures)
{
    // A decimal comma elsewhere in the app does not reach the sentence.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    storeConfiguration(configured(LLMProvider::groq, "llama", false));
    makeModel();
    for (const auto& [seconds, shown] :
         std::vector<std::pair<double, QString>> {{0.04, "0.0 s"}, {2.36, "2.4 s"}, {-1.0, "0.0 s"}, {0.0, "0.0 s"}}) {
        SCOPED_TRACE(shown.toStdString());
        model->verifySelectedCloudModel();
        EXPECT_TRUE(model->isVerifyingRefinement());
        EXPECT_FALSE(model->configuration().isEnabled);
        connection.answer("verifyCloudRefinementConnection", seconds);
        EXPECT_EQ(message(),
                  "Connected in " + shown
                      + ". Groq responded to a short test request. Full rewrites take longer as the reply grows.");
    }
    QLocale::setDefault(previous);

    model->verifySelectedCloudModel();
    connection.fail("verifyCloudRefinementConnection",
                    LLMPostProcessingError(LLMPostProcessingError::Case::connectionVerificationFailed));
    EXPECT_EQ(message(), "Connection test failed: The model did not return usable text for the connection test.");
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_FALSE(model->configuration().isCloudConnectionVerified);
    EXPECT_FALSE(model->isVerifyingRefinement());

    // A local server needs no test.
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    const int tests = connection.timesCalled("verifyCloudRefinementConnection");
    awaitTask(model->verifySelectedCloudModel());
    EXPECT_EQ(connection.timesCalled("verifyCloudRefinementConnection"), tests);
    EXPECT_EQ(model->connectionMessage(), std::nullopt);
    EXPECT_TRUE(model->configuration().isEnabled);
}

TEST_F(RewritingSettingsConnectionTest, ChoosingALocalModelSwitchesRewritingOnAndACloudOneStartsATest)
{
    storeConfiguration(configured(LLMProvider::ollama, "llama3", false));
    makeModel();
    model->selectModel({"qwen", "Qwen 3", std::nullopt});
    EXPECT_EQ(model->configuration().model, "qwen");
    EXPECT_TRUE(model->configuration().isEnabled);
    EXPECT_EQ(stored(), model->configuration());
    EXPECT_EQ(message(), "Selected Qwen 3 for rewriting.");
    EXPECT_TRUE(started.empty());

    storeConfiguration(configured(LLMProvider::openRouter, "a/b", true));
    makeModel();
    model->selectModel({"c/d", "C D", std::nullopt});
    EXPECT_EQ(model->configuration().model, "c/d");
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_FALSE(model->configuration().isCloudConnectionVerified);
    EXPECT_EQ(started, (std::vector<Task> {Task::verifySelectedCloudModel}));
    EXPECT_EQ(model->connectionMessage(), std::nullopt);
}

TEST_F(RewritingSettingsConnectionTest, TheFirstAppearanceWaitsWhileTheSettingsAreReadOnly)
{
    protectStoredSettings();
    makeModel();
    ASSERT_TRUE(model->settingsAreReadOnly());
    model->setAccessibilityGranted(false);

    model->refreshConnectionIfNeeded();
    model->refreshConnectionIfNeeded();
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_TRUE(started.empty());

    // Once they can be written, the next appearance checks: nothing marked it done.
    QFile::remove(folder.filePath("Settings/rewriting.json"));
    store->reload();
    awaitTask(model->removeCloudAPIKey()); // a key change reads the stored settings again
    ASSERT_FALSE(model->settingsAreReadOnly());
    model->refreshConnectionIfNeeded();
    EXPECT_EQ(started, (std::vector<Task> {Task::checkConnection}));
}

TEST_F(RewritingSettingsConnectionTest, AKeyIsSavedOnlyForACloudServiceAndNeverBlank)
{
    struct Case {
        const char* name;
        LLMProvider provider;
        QString input;
    };
    for (const Case& test : std::vector<Case> {{"blanks", LLMProvider::openAI, " \n\t "},
                                               {"local provider", LLMProvider::ollama, "sk-1"}}) {
        SCOPED_TRACE(test.name);
        storeConfiguration(configured(test.provider));
        makeModel();
        model->setApiKeyInput(test.input);
        awaitTask(model->saveCloudAPIKey());
        EXPECT_TRUE(secrets.items.empty());
        EXPECT_EQ(model->connectionMessage(), std::nullopt);
        EXPECT_EQ(model->apiKeyInput(), test.input);
        EXPECT_EQ(stored(), configured(test.provider));
    }

    // A saved key leaves rewriting off until tested, in memory and stored.
    storeConfiguration(configured(LLMProvider::openAI));
    makeModel();
    model->setApiKeyInput("  sk-new\n");
    awaitTask(model->saveCloudAPIKey());
    EXPECT_EQ(storedKey(), "sk-new");
    EXPECT_EQ(message(), savedMessage);
    EXPECT_EQ(model->apiKeyInput(), QString());
    EXPECT_TRUE(model->hasStoredAPIKey());
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_FALSE(model->configuration().isCloudConnectionVerified);
    EXPECT_EQ(stored(), model->configuration());

    // Removing works whether or not a key is there, and empties the list.
    for (int time = 0; time < 2; ++time) {
        model->checkConnection();
        connection.answer("availableModels", twoModels);
        model->setApiKeyInput("sk-typed");
        awaitTask(model->removeCloudAPIKey());
        EXPECT_EQ(message(), "Removed the API key. Cloud rewriting is off.");
        EXPECT_TRUE(secrets.items.empty());
        EXPECT_FALSE(model->hasStoredAPIKey());
        EXPECT_EQ(model->apiKeyInput(), QString());
        EXPECT_TRUE(model->availableModels().empty());
    }
}

TEST_F(RewritingSettingsConnectionTest, AKeyChangeTheStoreRefusesLeavesTheKeyringAndTheRevisionAlone)
{
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saving" : "removing");
        storeConfiguration(configured(LLMProvider::openAI, "gpt-a", false));
        secrets.items[{keyringService, "openAI"}] = "sk-old";
        makeModel();
        model->checkConnection();
        connection.answer("availableModels", twoModels);
        model->verifySelectedCloudModel();
        protectStoredSettings();
        model->setApiKeyInput("sk-new");

        awaitTask(saving ? model->saveCloudAPIKey() : model->removeCloudAPIKey());

        const QString storeError =
            QString::fromUtf8(RewritingConfigurationStore::StorageError(
                                  RewritingConfigurationStore::StorageError::Case::preservedSettings)
                                  .what());
        EXPECT_EQ(message(),
                  (saving ? QStringLiteral("Could not save the API key to the system keyring: ")
                          : QStringLiteral("Could not remove the API key from the system keyring: "))
                      + storeError);
        EXPECT_EQ(storedKey(), "sk-old");
        EXPECT_EQ(model->apiKeyInput(), "sk-new");
        EXPECT_TRUE(model->hasStoredAPIKey());
        EXPECT_EQ(model->availableModels(), twoModels);

        // The test under way still counts: the key did not change.
        connection.answer("verifyCloudRefinementConnection", 1.0);
        EXPECT_TRUE(message().startsWith("Connected in 1.0 s."));
        QFile::remove(folder.filePath("Settings/rewriting.json"));
        store->reload();
    }
}

TEST_F(RewritingSettingsConnectionTest, AKeyChangeTheKeyringRefusesStillSwitchesTheStoredSettingsOff)
{
    const KeychainError refused = KeychainError::unexpectedStatus(2, "The keyring is locked.");
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saving" : "removing");
        storeConfiguration(configured(LLMProvider::openAI, "gpt-a", true));
        secrets.items[{keyringService, "openAI"}] = "sk-old";
        makeModel();
        model->checkConnection();
        connection.answer("availableModels", twoModels);
        secrets.failure = refused;
        model->setApiKeyInput("sk-new");

        awaitTask(saving ? model->saveCloudAPIKey() : model->removeCloudAPIKey());

        EXPECT_EQ(message(),
                  (saving ? QStringLiteral("Could not save the API key to the system keyring: ")
                          : QStringLiteral("Could not remove the API key from the system keyring: "))
                      + "System keyring error 2: The keyring is locked.");
        EXPECT_FALSE(stored().isEnabled);
        EXPECT_FALSE(stored().isCloudConnectionVerified);
        EXPECT_EQ(model->configuration(), stored());
        EXPECT_EQ(model->apiKeyInput(), "sk-new");
        EXPECT_TRUE(model->hasStoredAPIKey());
        EXPECT_EQ(model->availableModels(), twoModels);
        secrets.failure.reset();

        // A test started before the change is outdated by it, even though the keyring refused.
        model->verifySelectedCloudModel();
        secrets.failure = refused;
        awaitTask(saving ? model->saveCloudAPIKey() : model->removeCloudAPIKey());
        const QString refusal = message();
        connection.answer("verifyCloudRefinementConnection", 1.0);
        EXPECT_EQ(message(), refusal);
        EXPECT_FALSE(model->configuration().isEnabled);
        secrets.failure.reset();
    }
}

TEST_F(RewritingSettingsConnectionTest, TheAccessibilityTrustIsAskedWithoutWaitingAndShownWhenItAnswers)
{
    storeConfiguration(configured(LLMProvider::openAI));
    std::vector<std::function<void(bool)>> asked;
    Model::Collaborators services = collaborators();
    services.readAccessibilityTrust = [&asked](QObject*, std::function<void(bool)> answered) {
        asked.push_back(std::move(answered));
    };
    model = std::make_unique<Model>(services);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(model->accessibilityGranted()) << "nothing known before the first answer";
    QSignalSpy published(model.get(), &Model::statePublished);
    asked[0](true);
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_EQ(published.count(), 1);

    model->refreshConnectionIfNeeded();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(model->accessibilityGranted()) << "the last answer stands until the next";
    asked[1](false);
    EXPECT_FALSE(model->accessibilityGranted());
}
