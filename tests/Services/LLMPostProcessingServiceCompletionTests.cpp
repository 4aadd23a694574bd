#include "LLMErrorCase.h"
#include "RewritingServiceFixture.h"
#include "Services/HTTPTransportError.h"

namespace {

using namespace std::chrono_literals;
using Case = LLMPostProcessingError::Case;

LocalLLMGenerationSettings learningSettings()
{
    return {2000, 300, true, QStringLiteral("1m"), 0.4, true};
}

class CompletionTest : public RewritingServiceTest {
protected:
    QCoro::Task<QString> complete(const LLMPostProcessingConfiguration& configuration,
                                  const QString& input = QStringLiteral("notes to sum up"))
    {
        return service().complete(QStringLiteral("Sum this up."), input, configuration, learningSettings(), 45s);
    }

    void giveEveryKey()
    {
        for (const LLMProvider provider : allLLMProviders) {
            if (requiresAPIKey(provider)) {
                keys[provider] = QStringLiteral("key-") + toRaw(provider);
            }
        }
    }
};

}

TEST_F(CompletionTest, EachHTTPFamilyGetsItsRequestWithThePassedSettingsAndTimeout)
{
    giveEveryKey();
    answerEveryChat(transport, QStringLiteral("  A summary.\n"));
    const Json::json messages = {{{"role", "system"}, {"content", "Sum this up."}},
                                 {{"role", "user"}, {"content", "notes to sum up"}}};
    struct Expected {
        LLMProvider provider;
        QString url;
        Json::json body;
    };
    const Expected cases[] = {
        {LLMProvider::ollama,
         "http://127.0.0.1:11434/api/chat",
         {{"model", "a-model"},
          {"messages", messages},
          {"stream", false},
          {"think", false},
          {"options", {{"temperature", 0.4}, {"num_ctx", 2000}, {"num_predict", 300}}},
          {"keep_alive", "1m"}}},
        {LLMProvider::openAICompatible,
         "http://127.0.0.1:1234/v1/chat/completions",
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.4}, {"max_tokens", 300}}},
        {LLMProvider::openAI,
         "https://api.openai.com/v1/chat/completions",
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.4}}},
        {LLMProvider::azureOpenAI,
         defaultEndpoint(LLMProvider::azureOpenAI) + "/openai/v1/chat/completions",
         {{"model", "a-model"}, {"messages", messages}}},
        {LLMProvider::groq,
         "https://api.groq.com/openai/v1/chat/completions",
         {{"model", "a-model"}, {"messages", messages}, {"temperature", 0.4}}},
        {LLMProvider::anthropic,
         "https://api.anthropic.com/v1/messages",
         {{"model", "a-model"},
          {"max_tokens", 300},
          {"system", "Sum this up."},
          {"messages", {{{"role", "user"}, {"content", "notes to sum up"}}}}}},
        {LLMProvider::gemini,
         "https://generativelanguage.googleapis.com/v1/interactions",
         {{"model", "a-model"},
          {"store", false},
          {"input", "notes to sum up"},
          {"system_instruction", "Sum this up."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toRaw(c.provider).toStdString());
        auto configuration = readyConfiguration(c.provider);
        configuration.isEnabled = false; // a completion never asks
        transport.sent.clear();

        EXPECT_EQ(awaitTask(complete(configuration)), QStringLiteral("A summary."));

        const auto& request = transport.only();
        EXPECT_EQ(request.url, QUrl(c.url));
        EXPECT_EQ(request.timeout, 45s);
        EXPECT_EQ(transport.onlyBody(), c.body);
    }
}

TEST_F(CompletionTest, RefusalsComeBeforeAnythingIsSent)
{
    const auto withModel = [](LLMProvider provider, const QString& model) {
        auto configuration = readyConfiguration(provider);
        configuration.model = model;
        return configuration;
    };
    const auto withEndpoint = [](LLMProvider provider, const QString& endpoint) {
        auto configuration = readyConfiguration(provider);
        configuration.endpoint = endpoint;
        return configuration;
    };
    auto unverified = readyConfiguration(LLMProvider::openAI);
    unverified.isCloudConnectionVerified = false;
    auto unverifiedTool = readyConfiguration(LLMProvider::claudeCode);
    unverifiedTool.isCloudConnectionVerified = false;
    keys[LLMProvider::groq] = QStringLiteral(" \n\t");
    struct Refusal {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        QString input;
        Case expected;
    };
    const Refusal cases[] = {
        {"blank model", withModel(LLMProvider::ollama, " \n"), "text", Case::missingModel},
        {"endpoint off loopback", withEndpoint(LLMProvider::ollama, "http://localhost:11434"), "text",
         Case::unsafeEndpoint},
        {"cloud endpoint of another host", withEndpoint(LLMProvider::openAI, "https://example.com"), "text",
         Case::unsafeEndpoint},
        {"relative tool path", withEndpoint(LLMProvider::claudeCode, "claude"), "text", Case::harnessNotFound},
        {"cloud without a connection test", unverified, "text", Case::cloudConnectionUnverified},
        {"tool without a connection test", unverifiedTool, "text", Case::cloudConnectionUnverified},
        {"no key", readyConfiguration(LLMProvider::anthropic), "text", Case::missingAPIKey},
        {"blank key", readyConfiguration(LLMProvider::groq), "text", Case::missingAPIKey},
        // 2000 context - 300 output - 256 margin leaves 1444 bytes for the instruction (12) and input.
        {"too long for a local model", readyConfiguration(LLMProvider::ollama), QString(1433, 'a'),
         Case::inputExceedsContext},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(llmErrorCaseOf(complete(c.configuration, c.input)), c.expected) << c.name;
    }
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_TRUE(harness->requests.empty());
}

TEST_F(CompletionTest, ALocalRequestJustInsideTheBudgetIsSent)
{
    transport.answer(QStringLiteral("/api/chat"), 200, ollamaReply(QStringLiteral("ok")));
    EXPECT_EQ(awaitTask(complete(readyConfiguration(LLMProvider::ollama), QString(1432, 'a'))), QStringLiteral("ok"));
}

TEST_F(CompletionTest, AKeyIsSentAsStoredAndCheckedOnlyForCloudProviders)
{
    keys[LLMProvider::openAI] = QStringLiteral("sk-1 \n");
    answerEveryChat(transport, QStringLiteral("ok"));

    awaitTask(complete(readyConfiguration(LLMProvider::ollama)));
    EXPECT_TRUE(keyRequests.empty());
    // A trailing line break goes along as stored, and then the header check refuses it.
    EXPECT_EQ(llmErrorCaseOf(complete(readyConfiguration(LLMProvider::openAI))), Case::missingAPIKey);
    EXPECT_EQ(keyRequests, std::vector {LLMProvider::openAI});

    keys[LLMProvider::openAI] = QStringLiteral(" sk-2");
    transport.sent.clear();
    awaitTask(complete(readyConfiguration(LLMProvider::openAI)));
    EXPECT_EQ(transport.only().headers.back(), (std::pair<QByteArray, QByteArray>("Authorization", "Bearer  sk-2")));
}

TEST_F(CompletionTest, RepliesAreReadPerFamily)
{
    giveEveryKey();
    struct Reading {
        const char* name;
        LLMProvider provider;
        QString path;
        Json::json reply;
        std::optional<QString> text; // nothing: the case below
        Case failure;
    };
    const Reading cases[] = {
        {"ollama without a reason",
         LLMProvider::ollama,
         "/api/chat",
         {{"message", {{"content", " Done. "}}}},
         "Done.",
         {}},
        {"ollama at its limit", LLMProvider::ollama, "/api/chat", ollamaReply("Do", "length"), std::nullopt,
         Case::truncatedOutput},
        {"openAI-style empty content", LLMProvider::openAI, "/v1/chat/completions", openAIReply(""), "", {}},
        {"openAI-style without choices",
         LLMProvider::openAI,
         "/v1/chat/completions",
         {{"choices", Json::json::array()}},
         std::nullopt,
         Case::invalidResponse},
        {"openAI-style at its limit", LLMProvider::openAICompatible, "/v1/chat/completions",
         openAIReply("Do", "length"), std::nullopt, Case::truncatedOutput},
        {"anthropic at max_tokens", LLMProvider::anthropic, "/v1/messages", anthropicReply("Do", "max_tokens"),
         std::nullopt, Case::truncatedOutput},
        {"anthropic without a reason",
         LLMProvider::anthropic,
         "/v1/messages",
         {{"content", {{{"type", "text"}, {"text", "Do"}}}}},
         std::nullopt,
         Case::truncatedOutput},
        {"anthropic end_turn without text",
         LLMProvider::anthropic,
         "/v1/messages",
         {{"content", Json::json::array()}, {"stop_reason", "end_turn"}},
         "",
         {}},
        {"gemini text outside model output",
         LLMProvider::gemini,
         "/v1/interactions",
         {{"status", "completed"},
          {"steps", {{{"type", "thought"}, {"content", {{{"type", "text"}, {"text", "x"}}}}}}}},
         "",
         {}},
        {"gemini not completed", LLMProvider::gemini, "/v1/interactions", geminiReply("Do", "incomplete"), std::nullopt,
         Case::truncatedOutput},
    };
    for (const auto& c : cases) {
        transport.answer(c.path, 200, c.reply);
        if (c.text) {
            EXPECT_EQ(awaitTask(complete(readyConfiguration(c.provider))), *c.text) << c.name;
        } else {
            EXPECT_EQ(llmErrorCaseOf(complete(readyConfiguration(c.provider))), c.failure) << c.name;
        }
    }
}

TEST_F(CompletionTest, TransferFailuresPassThroughUnchanged)
{
    transport.fail(QStringLiteral("/api/chat"),
                   std::make_exception_ptr(HTTPTransportError(QNetworkReply::OperationCanceledError, "gone", true)));
    EXPECT_THROW(awaitTask(complete(readyConfiguration(LLMProvider::ollama))), HTTPTransportError);
}

TEST_F(CompletionTest, AgentToolsGetAStructuredRequestFromTheConfiguration)
{
    auto configuration = readyConfiguration(LLMProvider::openAICodex);
    configuration.model = QString();
    configuration.harnessArguments = QStringLiteral("--flag");
    configuration.refinementMode = LocalLLMRefinementMode::standard;
    harness->reply = {QStringLiteral("  kept as the tool said  "), false};

    EXPECT_EQ(awaitTask(complete(configuration)), QStringLiteral("  kept as the tool said  "));

    ASSERT_EQ(harness->requests.size(), 1u);
    EXPECT_EQ(harness->requests.front(),
              (AgentHarnessRequest {LLMProvider::openAICodex, agentToolPath, QStringLiteral("--flag"), QString(),
                                    QStringLiteral("Sum this up."), QStringLiteral("notes to sum up"), true, 45.0,
                                    false, true}));
    EXPECT_TRUE(transport.sent.empty());

    harness->reply.reachedLimit = true;
    EXPECT_EQ(llmErrorCaseOf(complete(configuration)), Case::truncatedOutput);
    harness->error = std::make_exception_ptr(LLMPostProcessingError(Case::harnessSignInRequired));
    EXPECT_EQ(llmErrorCaseOf(complete(configuration)), Case::harnessSignInRequired);
}

TEST_F(CompletionTest, WithoutAnAgentHarnessAToolCannotBeRun)
{
    harness.reset();
    EXPECT_EQ(llmErrorCaseOf(complete(readyConfiguration(LLMProvider::claudeCode))), Case::harnessNotFound);
    EXPECT_EQ(llmErrorCaseOf(service().agentHarnessStatus(readyConfiguration(LLMProvider::claudeCode))),
              Case::harnessNotFound);
    service().prepareAgentHarness(readyConfiguration(LLMProvider::claudeCode), true);
}

TEST_F(CompletionTest, AgentStatusAndWarmUp)
{
    harness->toolStatus.version = QStringLiteral("1.2.3");
    EXPECT_EQ(awaitTask(service().agentHarnessStatus(readyConfiguration(LLMProvider::ollama))), AgentHarnessStatus {});
    EXPECT_TRUE(harness->statusRequests.empty());
    EXPECT_EQ(awaitTask(service().agentHarnessStatus(readyConfiguration(LLMProvider::geminiCLI))).version,
              QStringLiteral("1.2.3"));
    EXPECT_EQ(harness->statusRequests,
              (std::vector<std::pair<LLMProvider, QString>> {{LLMProvider::geminiCLI, agentToolPath}}));

    auto off = readyConfiguration(LLMProvider::factoryDroid);
    off.isEnabled = false;
    service().prepareAgentHarness(off, false);
    service().prepareAgentHarness(readyConfiguration(LLMProvider::ollama), true);
    // The warm-up starts from the event loop, never inside the caller.
    service().prepareAgentHarness(off, true);
    EXPECT_TRUE(harness->prepared.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(harness->prepared.size(), 1u);
    EXPECT_EQ(harness->prepared.front().provider, LLMProvider::factoryDroid);
    EXPECT_EQ(harness->prepared.front().model, QStringLiteral("a-model"));
    EXPECT_TRUE(harness->prepared.front().minimizesReasoning);
}
