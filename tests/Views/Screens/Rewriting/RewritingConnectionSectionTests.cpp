#include "RewritingSettingsFixture.h"

#include "Views/Screens/Rewriting/RewritingConnectionSection.h"

#include <QSignalSpy>

namespace {

class RewritingConnectionSectionTest : public RewritingSettingsFixture {
protected:
    // Every call still waiting fails while the model is there to hear it.
    void TearDown() override
    {
        while (connection.isWaiting({})) {
            connection.fail({}, std::runtime_error("the test ended"));
        }
    }

    std::unique_ptr<RewritingConnectionSection> show(LLMProvider provider, const QString& endpoint)
    {
        auto configuration = configured(provider, "model-1", false);
        configuration.endpoint = endpoint;
        storeConfiguration(configuration);
        makeModel();
        return std::make_unique<RewritingConnectionSection>(*model);
    }
    std::unique_ptr<RewritingConnectionSection> show(LLMProvider provider)
    {
        return show(provider, defaultEndpoint(provider));
    }
};
}

TEST_F(RewritingConnectionSectionTest, EachProviderShowsItsBlocksAddressAndHelp)
{
    const QString local = "Use this computer\u2019s numeric address, 127.0.0.1, with the runtime\u2019s port.";
    const QString official = "Tarvik uses this provider's official HTTPS endpoint.";
    const QString find = "Select Find to look in the usual places.";
    struct Case {
        LLMProvider provider;
        QString label; // empty: no endpoint block
        bool editable, refresh, key, ollamaRow, command;
        QString help;
    };
    const std::vector<Case> cases {
        {LLMProvider::ollama, "Local runtime address", true, true, false, true, false, local},
        {LLMProvider::openAICompatible, "Local runtime address", true, true, false, false, false, local},
        {LLMProvider::openAI, "Endpoint", false, true, true, false, false, official},
        {LLMProvider::anthropic, "Endpoint", false, true, true, false, false, official},
        {LLMProvider::gemini, "Endpoint", false, true, true, false, false, official},
        {LLMProvider::azureOpenAI, "Endpoint", true, false, true, false, false,
         "Enter your Azure resource URL. Use your Azure deployment name as the model."},
        {LLMProvider::openRouter, "Endpoint", false, true, true, false, false, official},
        {LLMProvider::groq, "Endpoint", false, true, true, false, false, official},
        {LLMProvider::customOpenAICompatible, "Endpoint", true, true, true, false, false,
         "Use an HTTPS OpenAI-compatible API base URL, such as https://api.example.com/v1."},
        {LLMProvider::claudeCode, "", false, false, false, false, true, find},
        {LLMProvider::githubCopilot, "", false, false, false, false, true, find},
        {LLMProvider::factoryDroid, "", false, false, false, false, true, find},
        {LLMProvider::openAICodex, "", false, false, false, false, true, find},
        {LLMProvider::geminiCLI, "", false, false, false, false, true, find},
        {LLMProvider::customCommand, "", false, false, false, false, true,
         "Choose a command that reads text on standard input and writes the finished text to standard output."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(toRaw(test.provider).toStdString());
        const auto section = show(test.provider);
        EXPECT_EQ(section->showsEndpoint(), !test.label.isEmpty());
        if (section->showsEndpoint()) {
            EXPECT_EQ(section->endpointLabel(), test.label);
            EXPECT_EQ(section->isEndpointEditable(), test.editable);
            EXPECT_EQ(section->showsRefresh(), test.refresh);
            EXPECT_EQ(section->endpoint(), defaultEndpoint(test.provider));
        }
        EXPECT_EQ(section->usesAPIKey(), test.key);
        EXPECT_EQ(section->isOllama(), test.ollamaRow);
        EXPECT_EQ(section->isAgentTool(), test.command);
        EXPECT_EQ(section->endpointHelp(), test.help);
    }
}

TEST_F(RewritingConnectionSectionTest, ThePickerListsTheProvidersInThreeHeadedGroups)
{
    const auto section = show(LLMProvider::groq);
    QStringList seen;
    for (const QVariant& entry : section->providerEntries()) {
        const QVariantMap map = entry.toMap();
        seen.append(map["isHeader"].toBool() ? "# " + map["title"].toString() : map["provider"].toString());
        if (!map["isHeader"].toBool()) {
            EXPECT_EQ(map["title"].toString(), displayName(*fromRaw<LLMProvider>(map["provider"].toString())));
        }
    }
    EXPECT_EQ(
        seen,
        (QStringList {"# On this computer", "ollama", "openAICompatible", "# Cloud providers", "openAI", "anthropic",
                      "gemini", "azureOpenAI", "openRouter", "groq", "customOpenAICompatible", "# AI tools",
                      "claudeCode", "githubCopilot", "factoryDroid", "openAICodex", "geminiCLI", "customCommand"}));
    EXPECT_EQ(seen[section->providerIndex()], "groq");

    section->chooseProvider("# Cloud providers");
    EXPECT_EQ(model->configuration().provider, LLMProvider::groq);
    section->chooseProvider("anthropic");
    EXPECT_EQ(stored().provider, LLMProvider::anthropic);
    EXPECT_EQ(seen[section->providerIndex()], "anthropic");
}

TEST_F(RewritingConnectionSectionTest, OnlyEditableAddressesAndAgentToolPathsAreWritten)
{
    auto section = show(LLMProvider::openAI);
    section->setEndpoint("https://elsewhere.example");
    EXPECT_EQ(model->configuration().endpoint, defaultEndpoint(LLMProvider::openAI));
    section->setCommand("/usr/bin/tool");
    EXPECT_EQ(model->configuration().endpoint, defaultEndpoint(LLMProvider::openAI));
    EXPECT_EQ(section->command(), QString());

    section = show(LLMProvider::ollama);
    section->setEndpoint("http://127.0.0.1:11435");
    EXPECT_EQ(stored().endpoint, "http://127.0.0.1:11435");

    section = show(LLMProvider::customCommand, "");
    QSignalSpy changed(section.get(), &RewritingConnectionSection::changed);
    section->setCommand("/usr/local/bin/rewrite");
    section->setArguments("run --quiet");
    EXPECT_EQ(stored().endpoint, "/usr/local/bin/rewrite");
    EXPECT_EQ(stored().harnessArguments, "run --quiet");
    EXPECT_EQ(section->command(), "/usr/local/bin/rewrite");
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(section->endpoint(), QString());
}

TEST_F(RewritingConnectionSectionTest, TheKeyCardWordsItsButtonsByTheStoredKey)
{
    const auto section = show(LLMProvider::openAI);
    EXPECT_EQ(section->keyPlaceholder(), "Paste API key");
    EXPECT_EQ(section->saveKeyTitle(), "Save key");
    EXPECT_EQ(section->keyNote(),
              "Your key stays in the system keyring. Rewriting and learning send text, never "
              "audio, to OpenAI. Text near the cursor goes only if you allow it under Settings, "
              "Privacy.");
    for (const QString blank : {"", "   ", " \n\t "}) {
        section->setApiKeyInput(blank);
        EXPECT_FALSE(section->canSaveKey());
    }
    section->setApiKeyInput(" sk-1 ");
    EXPECT_TRUE(section->canSaveKey());

    section->saveKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->hasStoredAPIKey(); }, 2000));
    EXPECT_EQ(section->apiKeyInput(), QString());
    EXPECT_EQ(section->keyPlaceholder(), "A key is stored in the system keyring");
    EXPECT_EQ(section->saveKeyTitle(), "Replace key");

    section->removeKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->hasStoredAPIKey(); }, 2000));
    EXPECT_EQ(section->saveKeyTitle(), "Save key");
    EXPECT_EQ(section->keyPlaceholder(), "Paste API key");
}

TEST_F(RewritingConnectionSectionTest, BusyTitlesAndDisabledButtonsFollowTheRunningOperation)
{
    auto section = show(LLMProvider::ollama);
    EXPECT_EQ(section->refreshTitle(), "Refresh");
    EXPECT_TRUE(section->canRefresh());
    model->checkConnection();
    EXPECT_EQ(section->refreshTitle(), "Refreshing…");
    EXPECT_FALSE(section->canRefresh());
    connection.answer("availableModels", std::vector<LocalLLMModel> {});
    connection.answer("loadedOllamaModels", QSet<QString> {});
    EXPECT_TRUE(section->canRefresh());
    model->setModelToPull("gemma3:4b");
    model->pullModel();
    EXPECT_EQ(section->refreshTitle(), "Refresh");
    EXPECT_FALSE(section->canRefresh());
    connection.answer("pullOllamaModel");
    connection.answer("availableModels", std::vector<LocalLLMModel> {});

    section = show(LLMProvider::geminiCLI, "");
    EXPECT_TRUE(section->canFindTool());
    EXPECT_EQ(section->findTitle(), "Find");
    model->locateAgentHarness();
    EXPECT_EQ(section->findTitle(), "Finding…");
    EXPECT_FALSE(section->canFind());
    connection.answer("locateAgentHarness", std::optional<QString>());
    EXPECT_EQ(section->findTitle(), "Find");
    EXPECT_TRUE(section->canFind());

    section = show(LLMProvider::geminiCLI, "/usr/local/bin/gemini");
    model->checkConnection();
    EXPECT_EQ(section->findTitle(), "Find");
    EXPECT_FALSE(section->canFind());
}

TEST_F(RewritingConnectionSectionTest, TheCommandBlockAndDisclosureNameEachTool)
{
    struct Case {
        LLMProvider provider;
        QString placeholder;
        QString signIn; // empty: no sign-in hint
    };
    for (const Case& test : std::vector<Case> {{LLMProvider::claudeCode, "/usr/local/bin/claude", "claude"},
                                               {LLMProvider::githubCopilot, "/usr/local/bin/copilot", "copilot"},
                                               {LLMProvider::factoryDroid, "/usr/local/bin/droid", "droid"},
                                               {LLMProvider::openAICodex, "/usr/local/bin/codex", "codex"},
                                               {LLMProvider::geminiCLI, "/usr/local/bin/gemini", "gemini"}}) {
        SCOPED_TRACE(toRaw(test.provider).toStdString());
        const auto section = show(test.provider, "");
        const QString name = displayName(test.provider);
        EXPECT_EQ(section->commandPlaceholder(), test.placeholder);
        EXPECT_EQ(section->commandAccessibleName(), name + " command path");
        EXPECT_EQ(section->disclosureText(),
                  "Tarvik runs " + name
                      + " on this computer with your own sign-in, so no API key is needed. To sign "
                        "in, run "
                      + test.signIn + " once in a terminal. Your text, never audio, goes to the service " + name
                      + " uses, under its own limits and history settings. Tarvik turns its tools off where it can "
                        "and runs each request in an empty folder. Text near the cursor goes only if you allow it "
                        "under Settings, Privacy.");
        EXPECT_FALSE(section->isCustomCommand());
    }

    const auto custom = show(LLMProvider::customCommand, "");
    EXPECT_FALSE(custom->canFindTool());
    EXPECT_TRUE(custom->isCustomCommand());
    EXPECT_EQ(custom->commandPlaceholder(), "/path/to/command");
    EXPECT_EQ(custom->disclosureText(),
              "Tarvik runs this command on this computer and treats it like a cloud provider: it must pass a "
              "connection test, and text near the cursor goes only if you allow it under Settings, Privacy.");
}

TEST_F(RewritingConnectionSectionTest, DroidsFileWarningShowsUntilACheckSaysNoSessionIsKeptReady)
{
    auto section = show(LLMProvider::factoryDroid, "/usr/local/bin/droid");
    EXPECT_FALSE(section->fileAccessWarning().isEmpty()) << "before any check";
    model->checkConnection();
    connection.answer("agentHarnessStatus", AgentHarnessStatus {"1.0", {}, true, std::nullopt});
    EXPECT_FALSE(section->fileAccessWarning().isEmpty());
    model->checkConnection();
    connection.answer("agentHarnessStatus", AgentHarnessStatus {"1.0", {}, false, std::nullopt});
    EXPECT_EQ(section->fileAccessWarning(), QString());

    section = show(LLMProvider::claudeCode, "/usr/local/bin/claude");
    EXPECT_EQ(section->fileAccessWarning(), QString());
    model->checkConnection();
    connection.answer("agentHarnessStatus", AgentHarnessStatus {"1.0", {}, true, std::nullopt});
    EXPECT_EQ(section->fileAccessWarning(), QString());
}

TEST_F(RewritingConnectionSectionTest, AStatusSentenceIsColouredByItsFirstWord)
{
    const std::vector<std::pair<QString, QString>> cases {
        {"Enter a model ID first.", "textSecondary"},
        {"Testing OpenAI…", "accentSuccess"},
        {"Downloading qwen3.5:9b…", "accentSuccess"},
        {"Removed gemma3:4b from Ollama.", "accentSuccess"},
        {"Connected. Found 2 local models.", "accentSuccess"},
        {"Found Claude Code 2.1.0.", "accentSuccess"},
        {"Selected Haiku for rewriting.", "accentSuccess"},
        {"Saved the key.", "accentSuccess"},
        {"connected, but the model is missing.", "accentError"},
        {"Ollama did not answer at http://127.0.0.1:11434.", "accentError"},
        {"", "accentError"},
    };
    for (const auto& [message, role] : cases) {
        EXPECT_EQ(RewritingConnectionSection::messageColorRole(message), role) << message.toStdString();
    }
}

TEST_F(RewritingConnectionSectionTest, OllamaIsLookedForAgainWhenSomethingHappensOnTheCard)
{
    const auto section = show(LLMProvider::ollama);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->ollamaButtonTitle(), "Get Ollama");
    EXPECT_EQ(section->ollamaButtonSymbol(), "arrow.down.circle");
    EXPECT_EQ(section->ollamaHint(), "Install once, then refresh.");

    ollamaExecutable = "/usr/local/bin/ollama";
    model->checkConnection();
    EXPECT_EQ(section->ollamaButtonTitle(), "Open Ollama");
    EXPECT_EQ(section->ollamaButtonSymbol(), "arrow.up.forward.app");
    EXPECT_EQ(section->ollamaHint(), "Open Ollama if its local service is not running.");
    section->openOllama();
    EXPECT_EQ(ollamaStarted, std::vector<QString> {"/usr/local/bin/ollama"});
    connection.answer("availableModels", std::vector<LocalLLMModel> {});
}
