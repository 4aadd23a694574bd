#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/OllamaApplication.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Support/QuickItemSearch.h"
#include "Views/Screens/Models/RewritingModelSection.h"
#include "Views/Screens/Rewriting/RewritingConnectionSection.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"

#include <QQuickItem>
#include <QTest>

namespace {

// The settings model of a rewriting tab: real stores in a temporary folder, back-ends that
// answer when the test says (see RewritingSettingsFixture).
class RewritingTabServices : public RewritingSettingsFixture {
public:
    void TestBody() override { }

    using RewritingSettingsFixture::collaborators;
    using RewritingSettingsFixture::configured;
    using RewritingSettingsFixture::connection;
    using RewritingSettingsFixture::folder;
    using RewritingSettingsFixture::makeModel;
    using RewritingSettingsFixture::model;
    using RewritingSettingsFixture::ollamaExecutable;
    using RewritingSettingsFixture::storeConfiguration;
    using RewritingSettingsFixture::stored;
};

class RewritingModelTabQmlTest : public QmlSceneFixture {
protected:
    // The tab goes first; then every call still waiting fails while the model is there to hear it.
    void TearDown() override
    {
        QmlSceneFixture::TearDown();
        while (services.connection.isWaiting({})) {
            services.connection.fail({}, std::runtime_error("the test ended"));
        }
    }

    void show(LLMProvider provider, const QString& modelName = "model-1")
    {
        // The tab shown before goes first: it still reads its cards, and they their model.
        root.reset();
        connectionCard.reset();
        modelCard.reset();
        storeConfiguration(provider, modelName);
        services.makeModel();
        showTab();
    }
    void storeConfiguration(LLMProvider provider, const QString& modelName)
    {
        services.storeConfiguration(RewritingTabServices::configured(provider, modelName, false));
    }
    void showTab()
    {
        connectionCard = std::make_unique<RewritingConnectionSection>(*services.model);
        modelCard = std::make_unique<RewritingModelSection>(*services.model, navigator);
        load("import Tarvik\nRewritingModelTab {}", QSize(760, 1500),
             {{QStringLiteral("connection"), QVariant::fromValue(connectionCard.get())},
              {QStringLiteral("modelSection"), QVariant::fromValue(modelCard.get())}});
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    // An Ollama check that lists the models, none of them in memory (as the tab was told when it
    // was shown).
    void listOllamaModels(const std::vector<LocalLLMModel>& models)
    {
        services.model->checkConnection();
        services.connection.answer("availableModels", models);
        while (services.connection.isWaiting("loadedOllamaModels")) {
            services.connection.answer("loadedOllamaModels", QSet<QString> {});
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("modelRow_") + models.back().id); }, 5000));
    }

    QQuickItem* anywhere(const QString& name) const { return itemNamed(window.contentItem(), name); }
    QQuickItem* inRow(const QString& id, const QString& name) const
    {
        QQuickItem* row = item(QStringLiteral("modelRow_") + id);
        return row ? itemNamed(row, name) : nullptr;
    }
    bool isShown(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    void type(const QString& field, const QString& keys)
    {
        item(field)->forceActiveFocus();
        for (const QChar key : keys) {
            QTest::keyClick(&window, key.toLatin1());
        }
    }

    RewritingTabServices services;
    std::unique_ptr<RewritingConnectionSection> connectionCard;
    std::unique_ptr<RewritingModelSection> modelCard;
};

}

TEST_F(RewritingModelTabQmlTest, ShowingTheTabAsksWhatIsInMemoryAndReturnTestsEvenABlankModel)
{
    show(LLMProvider::ollama);
    EXPECT_TRUE(services.connection.isWaiting("loadedOllamaModels"));
    EXPECT_FALSE(isShown("modelField"));
    EXPECT_TRUE(isShown("downloadField"));
    services.connection.answer("loadedOllamaModels", QSet<QString> {});

    show(LLMProvider::openAI, "");
    ASSERT_TRUE(isShown("modelField"));
    EXPECT_FALSE(item("testButton")->isEnabled());
    click(item("testButton"));
    EXPECT_FALSE(services.connection.isWaiting("verifyCloudRefinementConnection"));
    item("modelField")->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(services.connection.isWaiting("verifyCloudRefinementConnection"));
    EXPECT_EQ(text("testButton"), "Testing…");
    EXPECT_EQ(text("connectionMessage"), "Testing OpenAI…");
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingModelTabQmlTest, RemovingAModelAsksFirstAndDismissingRemovesNothing)
{
    show(LLMProvider::ollama, "qwen3.5:9b");
    listOllamaModels({{"qwen3.5:9b", "Qwen 3.5 9B", std::nullopt}, {"gemma3:4b", "Gemma 3 4B", std::nullopt}});
    ASSERT_TRUE(inRow("gemma3:4b", "removeButton"));

    click(inRow("gemma3:4b", "removeButton"));
    ASSERT_TRUE(waitForAlert());
    click(anywhere("alertCancel"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !modelCard->isRemovalPending(); }, 2000));
    EXPECT_EQ(services.connection.timesCalled("deleteOllamaModel"), 0);

    click(inRow("gemma3:4b", "removeButton"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(anywhere("alertAction")->property("text").toString(), "Remove from this computer");
    click(anywhere("alertAction"));
    ASSERT_TRUE(services.connection.isWaiting("deleteOllamaModel"));
    EXPECT_EQ(services.connection.last("deleteOllamaModel").arguments[0], "gemma3:4b");
    EXPECT_TRUE(isShown("removingSpinner"));
    EXPECT_FALSE(inRow("qwen3.5:9b", "removeButton")->isEnabled());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingModelTabQmlTest, ASuggestionFillsTheDownloadFieldAndStartsNothing)
{
    show(LLMProvider::ollama);
    click(item("suggestion_qwen3.5:27b"));
    EXPECT_EQ(text("downloadField"), "qwen3.5:27b");
    EXPECT_EQ(services.model->modelToPull(), "qwen3.5:27b");
    EXPECT_EQ(services.connection.timesCalled("pullOllamaModel"), 0);
    EXPECT_EQ(text("downloadButton"), "Download");
    EXPECT_TRUE(item("downloadButton")->isEnabled());
}

TEST_F(RewritingModelTabQmlTest, TheKeyFieldHidesTheKeyAndEmptiesAfterSaveRemovalAndProviderChange)
{
    show(LLMProvider::openAI);
    QQuickItem* field = item("apiKeyField");
    ASSERT_TRUE(field && field->isVisible());
    type("apiKeyField", "sk-secret");
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "TextInput.Password";
    EXPECT_NE(field->property("displayText").toString(), "sk-secret");
    EXPECT_EQ(services.model->apiKeyInput(), "sk-secret");

    click(item("saveKeyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("removeKeyButton"); }, 2000));
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_EQ(field->property("placeholderText").toString(), "A key is stored in the system keyring");
    EXPECT_EQ(text("saveKeyButton"), "Replace key");

    click(item("removeKeyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isShown("removeKeyButton"); }, 2000));
    EXPECT_EQ(field->property("placeholderText").toString(), "Paste API key");

    type("apiKeyField", "sk-other");
    connectionCard->chooseProvider("anthropic");
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingModelTabQmlTest, WithReadOnlySettingsThePickerAndAddressShowTheStoredValuesAgain)
{
    services.folder.writeFile("Settings/rewriting.json", R"({"version":2,"configuration":{}})");
    services.makeModel();
    ASSERT_TRUE(services.model->settingsAreReadOnly());
    showTab();
    const LLMProvider provider = services.model->configuration().provider;
    const QString endpoint = services.model->configuration().endpoint;
    ASSERT_TRUE(isShown("endpointField"));

    type("endpointField", "9");
    EXPECT_EQ(text("endpointField"), endpoint);
    QMetaObject::invokeMethod(item("providerPicker"), "activated", Q_ARG(int, 4));
    EXPECT_EQ(services.model->configuration().provider, provider);
    EXPECT_EQ(item("providerPicker")->property("currentIndex").toInt(), connectionCard->providerIndex());
    EXPECT_EQ(item("providerPicker")->property("displayText").toString(), displayName(provider));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingModelTabQmlTest, GetOllamaTurnsIntoOpenOllamaOnceThePathHoldsIt)
{
    // The tab finds Ollama as the app does: on the login shell's PATH, here a folder of the test.
    TemporaryFolder tools;
    AgentHarnessProcessRunner runner;
    AgentHarnessEnvironment::Settings settings;
    tools.writeFile("home/.profile", "");
    tools.writeFile("bin/README", "");
    settings.appEnvironment = {{"PATH", tools.filePath("bin")}, {"SHELL", "/bin/sh"}, {"HOME", tools.filePath("home")}};
    settings.databaseShell = std::nullopt;
    settings.home = tools.filePath("home");
    settings.certificateFolder = tools.filePath("none");
    AgentHarnessEnvironment environment(runner, settings);

    storeConfiguration(LLMProvider::ollama, "qwen3.5:9b");
    auto collaborators = services.collaborators();
    collaborators.locateOllama = [&environment] { return OllamaApplication::locate(environment); };
    services.model = std::make_unique<RewritingSettingsModel>(collaborators);
    showTab();
    QTest::qWait(200);
    EXPECT_EQ(text("ollamaHint"), "Install once, then refresh.");
    EXPECT_EQ(item("ollamaAppButton")->property("text").toString(), "Get Ollama");

    writeFakeTool(tools, "bin/ollama", "exit 0\n");
    click(item("refreshButton"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return text("ollamaHint") == "Open Ollama if its local service is not running."; }, 10000));
    EXPECT_EQ(item("ollamaAppButton")->property("text").toString(), "Open Ollama");
    services.connection.answer("availableModels", std::vector<LocalLLMModel> {});
    while (services.connection.isWaiting("loadedOllamaModels")) {
        services.connection.answer("loadedOllamaModels", QSet<QString> {});
    }
    EXPECT_EQ(warnings(), QStringList());
    // The model looks for Ollama in this test's folders: it goes before they do.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runner.activeProcessGroups().empty(); }, 10000));
    root.reset();
    connectionCard.reset();
    modelCard.reset();
    services.model.reset();
}

TEST_F(RewritingModelTabQmlTest, AMarkupModelNameIsShownAsTypedAndNothingIsFetched)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.isListening());
    const QString name = "<img src=\"" + server.baseURL() + "/picture.png\"><b>bold</b>";
    show(LLMProvider::ollama, "");
    listOllamaModels({{"tricky", name, QStringLiteral("<i>detail</i>")}});
    QQuickItem* shown = inRow("tricky", "modelName");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), name);
    EXPECT_EQ(shown->property("textFormat").toInt(), 0) << "Text.PlainText";
    QTest::qWait(300);
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(warnings(), QStringList());
}
