#include "LLMErrorCase.h"
#include "RewritingServiceFixture.h"

namespace {

using namespace std::chrono_literals;
using Case = LLMPostProcessingError::Case;

class ConnectionTestTest : public RewritingServiceTest {
protected:
    QCoro::Task<double> verify(const LLMPostProcessingConfiguration& configuration)
    {
        return service().verifyCloudRefinementConnection(configuration);
    }
};

}

TEST(HelloProbe, AcceptsOnlyTheWordHello)
{
    const std::pair<const char*, bool> cases[] = {
        {"hello", true},    {"Hello!", true},   {"HELLO.", true},  {"  hello \n", true},   {"\"hello\"", true},
        {"“Hello”", true},  {"*hello*", true},  {"¡hello!", true}, {"hello there", false}, {"hi", false},
        {"", false},        {"hello .", false}, // trimming the period leaves the space
        {"`hello`", false}, // a symbol, not punctuation
        {"<hello>", false},
    };
    for (const auto& [reply, accepted] : cases) {
        EXPECT_EQ(LLMPostProcessingService::isHelloProbeResponse(QString::fromUtf8(reply)), accepted) << reply;
    }
}

TEST_F(ConnectionTestTest, LocalServersPassAtOnce)
{
    auto configuration = untestedConfiguration(LLMProvider::ollama);
    configuration.endpoint = QStringLiteral("http://example.com");
    configuration.model.clear();
    EXPECT_EQ(awaitTask(verify(configuration)), 0.0);
    EXPECT_EQ(awaitTask(verify(untestedConfiguration(LLMProvider::openAICompatible))), 0.0);
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ConnectionTestTest, TheHTTPProbeAsksForHelloWithinTheConfiguredTime)
{
    keys[LLMProvider::openAI] = QStringLiteral("key");
    transport.answer(QStringLiteral("/v1/chat/completions"), 200, openAIReply(QStringLiteral("Hello!")));
    for (const auto& [seconds, wait] : {std::pair {qint64(300), 120s}, std::pair {qint64(2), 5s}}) {
        transport.sent.clear();
        auto configuration = untestedConfiguration(LLMProvider::openAI);
        configuration.timeoutSeconds = seconds;
        EXPECT_GE(awaitTask(verify(configuration)), 0.0);
        EXPECT_EQ(transport.only().timeout, wait);
    }
    EXPECT_EQ(
        transport.onlyBody(),
        (Json::json {{"model", "a-model"},
                     {"messages",
                      {{{"role", "system"},
                        {"content", "Reply with exactly hello. Do not add punctuation, explanation, or formatting."}},
                       {{"role", "user"}, {"content", "Connection test."}}}},
                     {"temperature", 0.1},
                     {"max_completion_tokens", 16}}));

    keys[LLMProvider::gemini] = QStringLiteral("key");
    transport.answer(QStringLiteral("/v1/interactions"), 200, geminiReply(QStringLiteral("hello")));
    transport.sent.clear();
    awaitTask(verify(untestedConfiguration(LLMProvider::gemini)));
    EXPECT_EQ(transport.onlyBody().at("generation_config"), (Json::json {{"max_output_tokens", 16}}));
}

TEST_F(ConnectionTestTest, RepliesAreJudgedPerProvider)
{
    keys[LLMProvider::anthropic] = QStringLiteral("key");
    keys[LLMProvider::azureOpenAI] = QStringLiteral("key");
    struct Judgement {
        const char* name;
        LLMProvider provider;
        QString path;
        Json::json reply;
        bool accepted;
    };
    const Judgement cases[] = {
        {"hello", LLMProvider::anthropic, "/v1/messages", anthropicReply("hello"), true},
        {"another greeting", LLMProvider::anthropic, "/v1/messages", anthropicReply("Hi!"), false},
        {"hello, cut off", LLMProvider::anthropic, "/v1/messages", anthropicReply("hello", "max_tokens"), false},
        {"Azure, any short text", LLMProvider::azureOpenAI, "/openai/v1/chat/completions",
         openAIReply("Hi, how can I help?"), true},
        {"Azure, only white space", LLMProvider::azureOpenAI, "/openai/v1/chat/completions", openAIReply(" \n "),
         false},
        {"Azure, cut off", LLMProvider::azureOpenAI, "/openai/v1/chat/completions", openAIReply("Hi", "length"), false},
    };
    for (const auto& c : cases) {
        transport.answer(c.path, 200, c.reply);
        EXPECT_EQ(llmErrorCaseOf(verify(untestedConfiguration(c.provider))),
                  c.accepted ? std::nullopt : std::optional(Case::connectionVerificationFailed))
            << c.name;
    }
    transport.answer(QStringLiteral("/v1/messages"), 401, Json::json::object());
    EXPECT_EQ(llmErrorCaseOf(verify(untestedConfiguration(LLMProvider::anthropic))), Case::requestFailed);
}

TEST_F(ConnectionTestTest, RefusalsComeInOrderBeforeAnythingIsSent)
{
    auto blankModel = untestedConfiguration(LLMProvider::anthropic);
    blankModel.model = QStringLiteral("   ");
    auto elsewhere = untestedConfiguration(LLMProvider::openAI);
    elsewhere.endpoint = QStringLiteral("https://api.openai.com.example.net");
    keys[LLMProvider::groq] = QStringLiteral("  ");

    EXPECT_EQ(llmErrorCaseOf(verify(blankModel)), Case::missingModel);
    EXPECT_EQ(llmErrorCaseOf(verify(elsewhere)), Case::unsafeEndpoint);
    EXPECT_TRUE(keyRequests.empty());
    EXPECT_EQ(llmErrorCaseOf(verify(untestedConfiguration(LLMProvider::groq))), Case::missingAPIKey);
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ConnectionTestTest, AgentToolsGetTheFixedProbe)
{
    auto configuration = untestedConfiguration(LLMProvider::claudeCode);
    configuration.harnessArguments = QStringLiteral("--x");
    configuration.timeoutSeconds = 300;
    harness->reply = {QStringLiteral("hello"), false};

    EXPECT_GE(awaitTask(verify(configuration)), 0.0);
    ASSERT_EQ(harness->requests.size(), 1u);
    EXPECT_EQ(harness->requests.front(),
              (AgentHarnessRequest {LLMProvider::claudeCode, agentToolPath, QStringLiteral("--x"),
                                    QStringLiteral("a-model"), QStringLiteral("Return the dictation unchanged."),
                                    QStringLiteral("hello"), false, 90.0, true, false}));

    configuration.refinementMode = LocalLLMRefinementMode::standard;
    awaitTask(verify(configuration));
    EXPECT_FALSE(harness->requests.back().minimizesReasoning);

    harness->reply.reachedLimit = true;
    EXPECT_EQ(llmErrorCaseOf(verify(configuration)), Case::connectionVerificationFailed);
    harness->error = std::make_exception_ptr(LLMPostProcessingError(Case::harnessUsageLimit));
    EXPECT_EQ(llmErrorCaseOf(verify(configuration)), Case::harnessUsageLimit);
}
