#include "LLMErrorCase.h"
#include "RewritingServiceFixture.h"
#include "Support/LoopbackHTTPServer.h"

namespace {

using namespace std::chrono_literals;
using Case = LLMPostProcessingError::Case;

class ModelListsTest : public RewritingServiceTest {
protected:
    std::vector<LocalLLMModel> modelsOf(const LLMPostProcessingConfiguration& configuration)
    {
        return awaitTask(service().availableModels(configuration));
    }
};

LocalLLMModel model(const QString& id, const QString& displayName)
{
    return {id, displayName, std::nullopt};
}

}

TEST_F(ModelListsTest, EachCloudProviderIsAskedOnItsPathWithItsKeyHeader)
{
    for (const LLMProvider provider : allLLMProviders) {
        if (requiresAPIKey(provider)) {
            keys[provider] = QStringLiteral("key");
        }
    }
    const Json::json idList = {{"data", {{{"id", "m-1"}}, {{"id", "m-2"}}, {{"id", "m-1"}}}}};
    transport.answer(QStringLiteral("/v1/models"), 200, idList);
    transport.answer(QStringLiteral("/api/v1/models"), 200, idList);
    transport.answer(QStringLiteral("/openai/v1/models"), 200, idList);
    const std::vector expected {model("m-1", "m-1"), model("m-2", "m-2"), model("m-1", "m-1")};
    struct Listing {
        LLMProvider provider;
        QString url;
        std::pair<QByteArray, QByteArray> keyHeader;
    };
    const Listing cases[] = {
        {LLMProvider::openAI, "https://api.openai.com/v1/models", {"Authorization", "Bearer key"}},
        {LLMProvider::openRouter, "https://openrouter.ai/api/v1/models", {"Authorization", "Bearer key"}},
        {LLMProvider::groq, "https://api.groq.com/openai/v1/models", {"Authorization", "Bearer key"}},
        {LLMProvider::customOpenAICompatible, "https://api.example.com/v1/models", {"Authorization", "Bearer key"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toRaw(c.provider).toStdString());
        transport.sent.clear();
        auto configuration = untestedConfiguration(c.provider);
        configuration.timeoutSeconds = 300;
        EXPECT_EQ(modelsOf(configuration), expected);
        const auto& request = transport.only();
        EXPECT_EQ(request.url, QUrl(c.url));
        EXPECT_EQ(request.method, "GET");
        EXPECT_FALSE(request.body);
        EXPECT_EQ(request.timeout, 120s);
        EXPECT_TRUE(request.headers.contains(c.keyHeader));
        EXPECT_TRUE(request.headers.contains(std::pair<QByteArray, QByteArray>("Accept", "application/json")));
    }
}

TEST_F(ModelListsTest, AnthropicAndGeminiNamesAreShownAsTheyCome)
{
    keys[LLMProvider::anthropic] = QStringLiteral("a-key");
    keys[LLMProvider::gemini] = QStringLiteral("g-key");
    transport.answer(QStringLiteral("/v1/models"), 200,
                     {{"data", {{{"id", "claude-x"}, {"display_name", "Claude X"}}, {{"id", "claude-y"}}}}});
    EXPECT_EQ(modelsOf(untestedConfiguration(LLMProvider::anthropic)),
              (std::vector {model("claude-x", "Claude X"), model("claude-y", "claude-y")}));
    EXPECT_TRUE(transport.sent.back().headers.contains(std::pair<QByteArray, QByteArray>("x-api-key", "a-key")));
    EXPECT_TRUE(
        transport.sent.back().headers.contains(std::pair<QByteArray, QByteArray>("anthropic-version", "2023-06-01")));

    transport.answer(QStringLiteral("/v1/models"), 200,
                     {{"models",
                       {{{"name", "models/gemini-a"}, {"displayName", "Gemini A"}},
                        {{"name", "models/gemini-b"}},
                        {{"name", "tunedModels/mine"}},
                        {{"name", "models/models/twice"}}}}});
    EXPECT_EQ(
        modelsOf(untestedConfiguration(LLMProvider::gemini)),
        (std::vector {model("gemini-a", "Gemini A"), model("gemini-b", "models/gemini-b"),
                      model("tunedModels/mine", "tunedModels/mine"), model("models/twice", "models/models/twice")}));
    EXPECT_TRUE(transport.sent.back().headers.contains(std::pair<QByteArray, QByteArray>("x-goog-api-key", "g-key")));
}

TEST_F(ModelListsTest, RefusalsAndUnreadableLists)
{
    auto offLoopback = untestedConfiguration(LLMProvider::ollama);
    offLoopback.endpoint = QStringLiteral("http://192.168.1.2:11434");
    auto azureElsewhere = untestedConfiguration(LLMProvider::azureOpenAI);
    azureElsewhere.endpoint = QStringLiteral("https://example.com");
    // The endpoint is judged before the key is looked for.
    auto groqElsewhere = untestedConfiguration(LLMProvider::groq);
    groqElsewhere.endpoint = QStringLiteral("http://api.groq.com/openai/v1");
    EXPECT_EQ(llmErrorCaseOf(service().availableModels(offLoopback)), Case::unsafeEndpoint);
    EXPECT_EQ(llmErrorCaseOf(service().availableModels(azureElsewhere)), Case::unsafeEndpoint);
    EXPECT_EQ(llmErrorCaseOf(service().availableModels(groqElsewhere)), Case::unsafeEndpoint);
    EXPECT_TRUE(keyRequests.empty());
    EXPECT_EQ(llmErrorCaseOf(service().availableModels(untestedConfiguration(LLMProvider::groq))), Case::missingAPIKey);
    EXPECT_TRUE(transport.sent.empty());

    // Azure answers an empty list without a request and without its key.
    EXPECT_TRUE(modelsOf(untestedConfiguration(LLMProvider::azureOpenAI)).empty());
    EXPECT_EQ(keyRequests, std::vector {LLMProvider::groq});
    EXPECT_TRUE(transport.sent.empty());

    keys[LLMProvider::openAI] = QStringLiteral("key");
    transport.answer(QStringLiteral("/v1/models"), 200, {{"data", Json::json::array()}});
    EXPECT_TRUE(modelsOf(untestedConfiguration(LLMProvider::openAI)).empty());
    for (const Json::json& unreadable :
         {Json::json {{"models", Json::json::array()}}, Json::json {{"data", {{{"id", "ok"}}, {{"name", "no id"}}}}}}) {
        transport.answer(QStringLiteral("/v1/models"), 200, unreadable);
        EXPECT_EQ(llmErrorCaseOf(service().availableModels(untestedConfiguration(LLMProvider::openAI))),
                  Case::invalidResponse);
    }
    transport.answer(QStringLiteral("/v1/models"), 401, Json::json::object());
    EXPECT_EQ(llmErrorCaseOf(service().availableModels(untestedConfiguration(LLMProvider::openAI))),
              Case::requestFailed);
}

TEST_F(ModelListsTest, AgentToolsAnswerTheirStatusModels)
{
    harness->toolStatus.models = {{"sonnet", "Sonnet", QStringLiteral("fast")}};
    EXPECT_EQ(modelsOf(untestedConfiguration(LLMProvider::claudeCode)), harness->toolStatus.models);
    EXPECT_EQ(harness->statusRequests.size(), 1u);
    EXPECT_TRUE(transport.sent.empty());
}

TEST(ModelListsOverLoopback, LocalServersListTheirModels)
{
    LoopbackHTTPServer server;
    server.route("GET", "/api/tags",
                 LoopbackHTTPServer::Reply::json(200, {{"models", {{{"name", "qwen3:8b"}}, {{"name", "llama3"}}}}}));
    server.route("GET", "/v1/models", LoopbackHTTPServer::Reply::json(200, {{"data", {{{"id", "local-1"}}}}}));
    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    LLMPostProcessingService::Collaborators collaborators;
    collaborators.defaults = &defaults;
    LLMPostProcessingService service(collaborators);
    auto configuration = readyConfiguration(LLMProvider::ollama);
    configuration.endpoint = server.baseURL();

    EXPECT_EQ(awaitTask(service.availableModels(configuration)),
              (std::vector {model("qwen3:8b", "qwen3:8b"), model("llama3", "llama3")}));
    configuration.provider = LLMProvider::openAICompatible;
    EXPECT_EQ(awaitTask(service.availableModels(configuration)), std::vector {model("local-1", "local-1")});
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests().front().header("Authorization"), std::nullopt);
}
