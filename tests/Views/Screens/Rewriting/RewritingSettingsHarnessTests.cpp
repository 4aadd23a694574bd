#include "RewritingSettingsFixture.h"

#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"

namespace {

class RewritingSettingsHarnessTest : public RewritingSettingsFixture {
protected:
    static inline const QString notFound =
        QStringLiteral("Tarvik could not find or run this command. Select Find, or choose its executable file.");

    QString message() const { return model->connectionMessage().value_or(QStringLiteral("<none>")); }

    static LLMPostProcessingConfiguration tool(LLMProvider provider, const QString& path, bool verified = false)
    {
        auto configuration = configured(provider, QString(), verified);
        configuration.endpoint = path;
        return configuration;
    }
};

}

TEST_F(RewritingSettingsHarnessTest, ASearchRunsOnlyForANamedToolAndSaysHowToInstallAMissingOne)
{
    for (const LLMProvider provider : {LLMProvider::customCommand, LLMProvider::ollama}) {
        storeConfiguration(configured(provider));
        makeModel();
        awaitTask(model->locateAgentHarness());
        EXPECT_FALSE(model->isLocatingHarness());
        EXPECT_TRUE(connection.calls.empty());
    }

    storeConfiguration(tool(LLMProvider::claudeCode, ""));
    makeModel();
    model->locateAgentHarness();
    EXPECT_TRUE(model->isLocatingHarness());
    EXPECT_EQ(connection.last("locateAgentHarness").arguments, QStringList {"claudeCode"});
    connection.answer("locateAgentHarness", std::optional<QString>());
    EXPECT_EQ(message(),
              "Tarvik could not find Claude Code. Install Claude Code, then run claude once in a terminal "
              "to sign in.");
    EXPECT_TRUE(model->availableModels().empty());
    EXPECT_FALSE(model->isLocatingHarness());

    // A result for a provider the user left is dropped.
    model->locateAgentHarness();
    edit([](auto& next) { next.provider = LLMProvider::geminiCLI; });
    connection.answer("locateAgentHarness", std::optional<QString>("/usr/bin/claude"));
    EXPECT_EQ(model->configuration().endpoint, defaultEndpoint(LLMProvider::geminiCLI));
    EXPECT_EQ(model->connectionMessage(), std::nullopt);
    EXPECT_FALSE(model->isLocatingHarness());
}

TEST_F(RewritingSettingsHarnessTest, AFoundPathIsCheckedAtOnceOrStoredAndCheckedOnceItRests)
{
    storeConfiguration(tool(LLMProvider::openAICodex, "/usr/bin/codex"));
    makeModel();

    // The path already configured: checked inside the search.
    model->locateAgentHarness();
    connection.answer("locateAgentHarness", std::optional<QString>("/usr/bin/codex"));
    EXPECT_TRUE(model->isLocatingHarness());
    EXPECT_TRUE(model->isCheckingConnection());
    connection.answer("agentHarnessStatus", AgentHarnessStatus {"0.9", {}, false, std::nullopt});
    EXPECT_EQ(message(), "Found OpenAI Codex CLI 0.9. Test the connection to confirm it is signed in.");
    EXPECT_FALSE(model->isLocatingHarness());
    EXPECT_FALSE(model->isCheckingConnection());

    // Another path: stored, rewriting off, and the endpoint's reaction checks it.
    edit([](auto& next) { next.isEnabled = true; });
    model->locateAgentHarness();
    connection.answer("locateAgentHarness", std::optional<QString>("/home/u/.local/bin/codex"));
    EXPECT_EQ(model->configuration().endpoint, "/home/u/.local/bin/codex");
    EXPECT_EQ(stored().endpoint, "/home/u/.local/bin/codex");
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_FALSE(model->isLocatingHarness());
    EXPECT_TRUE(pendingHarnessCheck()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !started.empty(); }, 3000));
    EXPECT_EQ(started, std::vector<Task> {Task::checkConnection});
}

TEST_F(RewritingSettingsHarnessTest, ACheckSaysWhatTheToolOffersAndReadiesOneThatKeepsASession)
{
    struct Case {
        const char* name;
        bool verified;
        AgentHarnessStatus status;
        QString sentence;
    };
    const std::vector<Case> cases {
        {"unverified, version, three models",
         false,
         {"2.1.0", {{"a", "A", {}}, {"b", "B", {}}, {"c", "C", {}}}, false, std::nullopt},
         "Found Claude Code 2.1.0. It offers 3 models. Test the connection to confirm it is signed in."},
        {"verified, one model",
         true,
         {std::nullopt, {{"a", "A", {}}}, false, {}},
         "Found Claude Code. It offers 1 model."},
        {"verified, no models, keeps a session", true, {"1.0", {}, true, {}}, "Found Claude Code 1.0."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto configuration = tool(LLMProvider::claudeCode, "/usr/bin/claude", test.verified);
        configuration.isEnabled = false;
        storeConfiguration(configuration);
        makeModel();
        connection.prepared.clear();
        model->checkConnection();
        EXPECT_EQ(connection.last("agentHarnessStatus").configuration, configuration);
        connection.answer("agentHarnessStatus", test.status);
        EXPECT_EQ(message(), test.sentence);
        EXPECT_EQ(model->availableModels(), test.status.models);
        EXPECT_EQ(model->agentHarnessStatus(), test.status);
        EXPECT_FALSE(model->configuration().isEnabled);
        // Readied even with rewriting off, so the first dictation after switching it on is quick.
        ASSERT_EQ(connection.prepared.size(), test.status.keepsSessionReady ? 1u : 0u);
        if (test.status.keepsSessionReady) {
            EXPECT_EQ(connection.prepared[0].configuration, configuration);
            EXPECT_TRUE(connection.prepared[0].evenIfDisabled);
        }
    }

    // A failure clears the status; an answer for a path the user left is dropped.
    connection.prepared.clear();
    model->checkConnection();
    connection.fail("agentHarnessStatus", LLMPostProcessingError(LLMPostProcessingError::Case::harnessNotFound));
    EXPECT_EQ(message(), notFound);
    EXPECT_EQ(model->agentHarnessStatus(), std::nullopt);
    EXPECT_TRUE(model->availableModels().empty());
    model->checkConnection();
    edit([](auto& next) { next.endpoint = "/opt/claude"; });
    connection.answer("agentHarnessStatus", AgentHarnessStatus {"1.0", {{"a", "A", {}}}, true, {}});
    EXPECT_EQ(model->agentHarnessStatus(), std::nullopt);
    EXPECT_EQ(model->connectionMessage(), std::nullopt);
    EXPECT_TRUE(connection.prepared.empty());
}

TEST_F(RewritingSettingsHarnessTest, PathsThatBreakTheRuleRunNothing)
{
    struct Case {
        const char* name;
        QString path;
        std::optional<QString> sentence;
    };
    const std::vector<Case> cases {
        {"relative", "bin/claude", notFound},
        {"a folder", "/usr/bin/", notFound},
        {"a line break inside", "/usr/bin/cl\naude", notFound},
        {"a line separator inside", QStringLiteral("/usr/bin/cl\u2028aude"), notFound},
        {"blanks only", "   ", notFound},
        {"empty", "", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        storeConfiguration(tool(LLMProvider::claudeCode, "/usr/bin/claude"));
        makeModel();
        model->checkConnection();
        connection.answer("agentHarnessStatus", AgentHarnessStatus {"1.0", {{"a", "A", {}}}, false, {}});
        const int asked = connection.timesCalled("agentHarnessStatus");
        edit([&](auto& next) { next.endpoint = test.path; });

        awaitTask(model->checkConnection());
        EXPECT_EQ(model->connectionMessage(), test.sentence);
        EXPECT_EQ(model->agentHarnessStatus(), std::nullopt);
        EXPECT_TRUE(model->availableModels().empty());
        EXPECT_EQ(connection.timesCalled("agentHarnessStatus"), asked);
    }
}

TEST_F(RewritingSettingsHarnessTest, TheChosenExecutableIsStoredWhenConfirmed)
{
    storeConfiguration(tool(LLMProvider::geminiCLI, " /opt/gemini/bin/gemini\n", true));
    makeModel();
    model->chooseAgentHarnessExecutable();
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Choose the Gemini CLI executable.");
    EXPECT_EQ(chooser.requests[0].startFolder, "/opt/gemini/bin");
    EXPECT_EQ(model->configuration().endpoint, " /opt/gemini/bin/gemini\n"); // nothing until confirmed

    chooser.chosen("/home/u/bin/gemini");
    EXPECT_EQ(model->configuration().endpoint, "/home/u/bin/gemini");
    EXPECT_EQ(stored().endpoint, "/home/u/bin/gemini");
    EXPECT_FALSE(model->configuration().isEnabled);
    EXPECT_FALSE(model->configuration().isCloudConnectionVerified);
    EXPECT_TRUE(pendingHarnessCheck()->isActive());

    // Without a valid path the platform picks the folder; a choice confirmed after the user
    // moved to another provider is not stored there.
    edit([](auto& next) { next.endpoint = "gemini"; });
    model->chooseAgentHarnessExecutable();
    EXPECT_EQ(chooser.requests.back().startFolder, std::nullopt);
    edit([](auto& next) { next.provider = LLMProvider::claudeCode; });
    chooser.chosen("/home/u/bin/gemini");
    EXPECT_EQ(model->configuration().endpoint, defaultEndpoint(LLMProvider::claudeCode));
}

TEST_F(RewritingSettingsHarnessTest, QuickKeystrokesInTheCommandFieldRunOneCheck)
{
    auto command = tool(LLMProvider::customCommand, "/usr/local/bin/rewrite");
    storeConfiguration(command);
    storeGrantsFor(command);
    runsConnectionTasks = true;
    makeModel();

    QString typed = "/usr/local/bin/r";
    for (const QChar letter : QStringLiteral("ewri")) {
        typed += letter;
        edit([&](auto& next) { next.endpoint = typed; });
        // Saved and withdrawn at once, checked later.
        EXPECT_EQ(stored().endpoint, typed);
        EXPECT_FALSE(anyGrant());
        QTest::qWait(100);
    }
    edit([](auto& next) { next.endpoint = "/usr/local/bin/rewriter"; });
    EXPECT_EQ(connection.timesCalled("agentHarnessStatus"), 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return connection.isWaiting("agentHarnessStatus"); }, 3000));
    QTest::qWait(1200);
    EXPECT_EQ(connection.timesCalled("agentHarnessStatus"), 1);
    EXPECT_EQ(connection.last("agentHarnessStatus").configuration.endpoint, "/usr/local/bin/rewriter");
    connection.answer("agentHarnessStatus", AgentHarnessStatus {});
    EXPECT_EQ(message(), "Found Custom command. Test the connection to confirm it is signed in.");
}
