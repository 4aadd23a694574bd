#include "Support/LoopbackHTTPServer.h"
#include "Views/Screens/Setup/SetupGuideServices.h"
#include "Views/Screens/Setup/SetupModelStepModel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Step = SetupModelStepModel;
using Found = Step::Found;
using Kind = Step::Status::Kind;
using Mode = SetupGuideModel::Mode;

constexpr int modelStepSearchMilliseconds = 10000;

Json::json tagsWith(int count)
{
    Json::json models = Json::json::array();
    for (int index = 1; index <= count; ++index) {
        models.push_back({{"name", "model-" + std::to_string(index)}});
    }
    return {{"models", models}};
}

// Rewriting off; a cloud provider verified when asked.
LLMPostProcessingConfiguration configuration(LLMProvider provider, const QString& model = QString(),
                                             bool verified = false)
{
    LLMPostProcessingConfiguration result = SetupGuideServices::configured(provider, model, verified);
    result.isEnabled = false;
    return result;
}

std::vector<LocalLLMModel> listed(std::initializer_list<const char*> ids)
{
    std::vector<LocalLLMModel> models;
    for (const char* id : ids) {
        models.push_back({QString::fromLatin1(id), QString::fromLatin1(id), {}});
    }
    return models;
}

// The model step of a revisit over the test services, with Ollama's /api/tags on a loopback stub.
class SetupModelStepTest : public testing::Test {
protected:
    void open(const LLMPostProcessingConfiguration& stored = {})
    {
        services.serverEndpoints[LLMProvider::ollama] = ollama.baseURL();
        services.storeConfiguration(stored);
        services.makeModel();
        guide = services.make(Mode::revisit);
        step.reset(guide->modelStep(nullptr));
    }
    void search()
    {
        step->appeared();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !step->isLooking(); }, modelStepSearchMilliseconds));
    }
    std::vector<LLMProvider> foundProviders() const
    {
        std::vector<LLMProvider> providers;
        for (const Found& entry : step->found()) {
            providers.push_back(entry.provider);
        }
        return providers;
    }
    QStringList selectedCards() const
    {
        QStringList selected;
        for (const QVariant& card : step->cards()) {
            if (card.toMap().value("isSelected").toBool()) {
                selected << card.toMap().value("provider").toString();
            }
        }
        return selected;
    }

    LoopbackHTTPServer ollama;
    SetupGuideServices services;
    std::unique_ptr<SetupGuideModel> guide;
    std::unique_ptr<SetupModelStepModel> step;
};

}

TEST(SetupModelStepRulesTest, TheCardsDescribeWhatWasFoundAndRecommendOne)
{
    struct Case {
        const char* name;
        std::vector<Found> found;
        std::optional<LLMProvider> recommended;
    };
    const Found ollamaTwo {LLMProvider::ollama, Step::serverDetail(2), 2};
    const Found ollamaNone {LLMProvider::ollama, Step::serverDetail(0), 0};
    const Found compatible {LLMProvider::openAICompatible, Step::serverDetail(1), 1};
    const Found claude {LLMProvider::claudeCode, QStringLiteral("Installed"), 0};
    const Found codex {LLMProvider::openAICodex, QStringLiteral("Installed"), 0};
    for (const Case& c : std::initializer_list<Case> {
             {"Ollama with models wins", {ollamaTwo, claude}, LLMProvider::ollama},
             {"an empty Ollama yields to the first tool",
              {ollamaNone, compatible, claude, codex},
              LLMProvider::claudeCode},
             {"a lone server", {compatible}, LLMProvider::openAICompatible},
             {"nothing", {}, std::nullopt},
         }) {
        EXPECT_EQ(Step::recommended(c.found), c.recommended) << c.name;
        for (const Step::Card& card : Step::cards(c.found, LLMProvider::openAI)) {
            EXPECT_EQ(card.badge.isEmpty(), card.provider != c.recommended) << c.name;
            EXPECT_FALSE(card.isSelected);
        }
    }

    EXPECT_EQ(Step::serverDetail(1), QStringLiteral("Running, with 1 model"));
    EXPECT_EQ(Step::serverDetail(2), QStringLiteral("Running, with 2 models"));
    const std::vector<Step::Card> cards = Step::cards({ollamaNone, claude}, LLMProvider::claudeCode);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].title, QStringLiteral("Ollama"));
    EXPECT_EQ(cards[0].detail, QStringLiteral("Running, with no models yet. Nothing leaves this computer."));
    EXPECT_EQ(cards[1].title, displayName(LLMProvider::claudeCode));
    EXPECT_EQ(cards[1].detail,
              QStringLiteral("Installed. Uses the sign-in you already have, and your text goes through the tool."));
    EXPECT_EQ(cards[1].badge, QStringLiteral("Recommended"));
    EXPECT_TRUE(cards[1].isSelected && !cards[0].isSelected);
}

TEST(SetupModelStepRulesTest, TheStatusSaysWhatTheChosenModelStillNeeds)
{
    const std::vector<Found> withOllama {{LLMProvider::ollama, Step::serverDetail(2), 2},
                                         {LLMProvider::claudeCode, QStringLiteral("Installed"), 0}};
    const QString ready = QStringLiteral("Ready. summary.");
    const QString keyNote = QStringLiteral("Enter the key for %1 below. Tarvik tests it with one short request before "
                                           "it sends any of your text.");
    struct Case {
        const char* name;
        Step::StatusFacts facts;
        Step::Status expected;
    };
    const auto facts = [&](LLMPostProcessingConfiguration c, std::vector<LocalLLMModel> models = {},
                           std::vector<Found> found = {}, bool looking = false, int ramGB = 16) {
        Step::StatusFacts result;
        result.configuration = std::move(c);
        result.found = std::move(found);
        result.isLooking = looking;
        result.availableModels = std::move(models);
        result.modelSummary = QStringLiteral("summary");
        result.ramGB = ramGB;
        return result;
    };
    Step::StatusFacts pulling = facts(configuration(LLMProvider::ollama), {}, withOllama);
    pulling.isPulling = true;
    Step::StatusFacts pullingWithMessage = pulling;
    pullingWithMessage.connectionMessage = QStringLiteral("Downloading qwen3.5:9b…");
    for (const Case& c : std::initializer_list<Case> {
             {"Ollama with the configured model",
              facts(configuration(LLMProvider::ollama, "b"), listed({"a", "b"}), withOllama),
              {Kind::ready, ready, "checkmark.circle.fill", ""}},
             {"the configured model missing from two",
              facts(configuration(LLMProvider::ollama, "c"), listed({"a", "b"}), withOllama),
              {Kind::useListed, "Ollama has models Tarvik can use.", "", "Use a"}},
             {"the configured model missing from one",
              facts(configuration(LLMProvider::ollama, "c"), listed({"a"}), withOllama),
              {Kind::useListed, "Ollama has a model Tarvik can use.", "", "Use a"}},
             {"Ollama with none at 16 GB",
              facts(configuration(LLMProvider::ollama), {}, withOllama),
              {Kind::download,
               "Ollama has no models yet. Qwen 3.5 9B suits this computer, and it downloads while you carry on.", "",
               "Download Qwen 3.5 9B"}},
             {"Ollama with none at 15 GB",
              facts(configuration(LLMProvider::ollama), {}, withOllama, false, 15),
              {Kind::download,
               "Ollama has no models yet. Qwen 3.5 4B suits this computer, and it downloads while you carry on.", "",
               "Download Qwen 3.5 4B"}},
             {"a download under way", pulling, {Kind::pulling, "Downloading…", "", ""}},
             {"a download with its message", pullingWithMessage, {Kind::pulling, "Downloading qwen3.5:9b…", "", ""}},
             {"Ollama still looked for", facts(configuration(LLMProvider::ollama), {}, withOllama, true), {}},
             {"Ollama not found", facts(configuration(LLMProvider::ollama), listed({"a"})), {}},
             {"only an OpenAI-compatible server",
              facts(configuration(LLMProvider::openAICompatible, "x"), listed({"x"}),
                    {{LLMProvider::openAICompatible, Step::serverDetail(1), 1}}),
              {}},
             {"a found tool",
              facts(configuration(LLMProvider::claudeCode), {}, withOllama),
              {Kind::ready, ready, "checkmark.circle.fill", ""}},
             {"a cloud provider verified",
              facts(configuration(LLMProvider::openAI, "gpt", true)),
              {Kind::ready, ready, "checkmark.circle.fill", ""}},
             {"a cloud provider not verified",
              facts(configuration(LLMProvider::anthropic, "claude")),
              {Kind::key, keyNote.arg(displayName(LLMProvider::anthropic)), "key", ""}},
         }) {
        EXPECT_EQ(Step::status(c.facts), c.expected) << c.name;
    }
}

TEST(SetupModelStepRulesTest, AModelIsNeededOnlyForWritingHelpOrLearning)
{
    SetupChoices none;
    EXPECT_FALSE(Step::needsModel(none, false));
    EXPECT_TRUE(Step::needsModel(none, true)) << "the learning decision still open";
    SetupChoices drafts = none;
    drafts.writingMode = SetupChoices::WritingMode::draftsWhenAsked;
    EXPECT_TRUE(Step::needsModel(drafts, false));
    SetupChoices learnsTyping = none;
    learnsTyping.learnsFromWriting = true;
    EXPECT_TRUE(Step::needsModel(learnsTyping, false));
    SetupChoices learnsDictation = none;
    learnsDictation.learnsFromDictation = true;
    EXPECT_TRUE(Step::needsModel(learnsDictation, false));

    EXPECT_EQ(Step::localAdvice(16),
              QStringLiteral("Keeps everything on this computer. Install Ollama, then come back here. With 16 GB of "
                             "memory, Qwen 3.5 9B is a good start, and Tarvik downloads it for you."));
}

TEST_F(SetupModelStepTest, TheSearchFindsServersThenToolsInOrderAndUseMovesTheMark)
{
    ollama.route("GET", "/api/tags", LoopbackHTTPServer::Reply::json(200, tagsWith(2)));
    services.installedTools[LLMProvider::claudeCode] = QStringLiteral("/usr/bin/claude");
    services.installedTools[LLMProvider::geminiCLI] = QStringLiteral("/usr/bin/gemini");
    open(configuration(LLMProvider::openAI, "gpt-4.1-mini"));
    EXPECT_TRUE(step->isLooking());
    search();

    EXPECT_EQ(foundProviders(), (std::vector {LLMProvider::ollama, LLMProvider::claudeCode, LLMProvider::geminiCLI}));
    EXPECT_EQ(step->found()[0].models, 2);
    EXPECT_EQ(services.toolsLookedFor,
              (std::vector {LLMProvider::claudeCode, LLMProvider::githubCopilot, LLMProvider::openAICodex,
                            LLMProvider::factoryDroid, LLMProvider::geminiCLI}));
    EXPECT_EQ(step->cards()[0].toMap().value("badge").toString(), QStringLiteral("Recommended"));
    EXPECT_FALSE(step->showsDetails());
    EXPECT_EQ(selectedCards(), QStringList());

    const int checksBefore = services.connection.timesCalled("availableModels");
    step->use(QStringLiteral("claudeCode"));
    EXPECT_EQ(selectedCards(), QStringList {"claudeCode"});
    EXPECT_EQ(services.connection.timesCalled("availableModels"), checksBefore) << "a tool is not checked";
    EXPECT_EQ(step->status().kind, Kind::ready);

    step->use(QStringLiteral("ollama"));
    EXPECT_EQ(selectedCards(), QStringList {"ollama"});
    EXPECT_EQ(services.model->configuration().endpoint, defaultEndpoint(LLMProvider::ollama));
    EXPECT_EQ(services.connection.timesCalled("availableModels"), checksBefore + 1) << "Ollama is checked";
}

TEST_F(SetupModelStepTest, ServersAreCountedAndNothingFoundOpensTheDetailsOnlyWithoutAModel)
{
    struct Case {
        int models; // -1: Ollama not running
        LLMPostProcessingConfiguration stored;
        const char* detail;
        bool showsDetails;
    };
    for (const Case& c : std::initializer_list<Case> {
             {0, {}, "Running, with no models yet", false},
             {1, {}, "Running, with 1 model", false},
             {-1, {}, nullptr, true},
             {-1, configuration(LLMProvider::ollama, "llama3"), nullptr, false},
         }) {
        LoopbackHTTPServer server;
        if (c.models >= 0) {
            server.route("GET", "/api/tags", LoopbackHTTPServer::Reply::json(200, tagsWith(c.models)));
        } else {
            server.close();
        }
        services.serverEndpoints[LLMProvider::ollama] = server.baseURL();
        services.storeConfiguration(c.stored);
        services.makeModel();
        guide = services.make(Mode::revisit);
        step.reset(guide->modelStep(nullptr));
        search();
        if (c.detail) {
            ASSERT_EQ(step->found().size(), 1u) << c.models;
            EXPECT_EQ(step->found()[0].detail, QString::fromLatin1(c.detail));
        } else {
            EXPECT_TRUE(step->foundNothing());
        }
        EXPECT_EQ(step->showsDetails(), c.showsDetails) << c.models;
        step.reset();
        guide.reset();
    }
}

TEST_F(SetupModelStepTest, DetailsOpenedDuringASlowSearchCloseWhenSomethingIsFound)
{
    LoopbackHTTPServer::Reply slow = LoopbackHTTPServer::Reply::json(200, tagsWith(1));
    slow.delay = std::chrono::milliseconds(400);
    ollama.route("GET", "/api/tags", slow);
    open();
    step->appeared();
    ASSERT_TRUE(step->isLooking());
    step->setShowsDetails(true);
    EXPECT_TRUE(step->showsDetails());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !step->isLooking(); }, modelStepSearchMilliseconds));
    EXPECT_FALSE(step->showsDetails());
}

TEST_F(SetupModelStepTest, ALeftStepStopsItsSearchButADownloadItStartedStillSelectsTheModel)
{
    LoopbackHTTPServer::Reply slow = LoopbackHTTPServer::Reply::json(200, tagsWith(0));
    slow.delay = std::chrono::milliseconds(300);
    ollama.route("GET", "/api/tags", slow);
    open(configuration(LLMProvider::ollama));
    step->appeared();
    step.reset();
    ASSERT_TRUE(ollama.waitForRequests(1));
    QTest::qWait(500);
    EXPECT_TRUE(services.toolsLookedFor.empty()) << "the search stopped with its step";

    ollama.route("GET", "/api/tags", LoopbackHTTPServer::Reply::json(200, tagsWith(0)));
    step.reset(guide->modelStep(nullptr));
    search();
    ASSERT_EQ(step->status().kind, Kind::download);
    EXPECT_EQ(step->status().action, QStringLiteral("Download Qwen 3.5 9B"));
    step->runStatusAction();
    EXPECT_EQ(step->status().kind, Kind::pulling);
    step.reset();

    ASSERT_TRUE(services.connection.answer("pullOllamaModel"));
    ASSERT_TRUE(services.connection.answer("availableModels", listed({"qwen3.5:9b"})));
    EXPECT_EQ(services.model->configuration().model, QStringLiteral("qwen3.5:9b"));
    EXPECT_FALSE(services.model->isPullingModel());
}

TEST_F(SetupModelStepTest, RewritingCanBeSwitchedOnOnlyWithAModelOrAnAgentTool)
{
    open();
    EXPECT_FALSE(step->canSwitchRewriting());
    step->setRewritingEnabled(true);
    EXPECT_FALSE(services.model->isRewritingEnabled());

    step->use(QStringLiteral("claudeCode"));
    services.model->setConfiguration([&] {
        LLMPostProcessingConfiguration tool = services.model->configuration();
        tool.model.clear();
        return tool;
    }());
    EXPECT_TRUE(step->canSwitchRewriting());
}

TEST_F(SetupModelStepTest, TheSkipNoteShowsOnlyWhileNothingNeedsAModel)
{
    open();
    guide->setWritingMode(SetupChoices::WritingMode::dictationOnly);
    guide->setLearning(false, false);
    EXPECT_TRUE(step->showsSkipNote());
    guide->setWritingMode(SetupChoices::WritingMode::draftsWhenAsked);
    EXPECT_FALSE(step->showsSkipNote());
}
