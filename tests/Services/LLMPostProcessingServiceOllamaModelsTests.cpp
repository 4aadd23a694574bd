#include "LLMErrorCase.h"
#include "Services/LLMPostProcessingService.h"
#include "Support/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

namespace {

using Case = LLMPostProcessingError::Case;
using Reply = LoopbackHTTPServer::Reply;

const QString modelName = QStringLiteral("llama3.2:3b");

class OllamaModelsTest : public ::testing::Test {
protected:
    const LoopbackHTTPServer::Request& onlyRequest() const
    {
        EXPECT_EQ(server.requests().size(), 1u);
        return server.requests().front();
    }

    LoopbackHTTPServer server;
    LLMPostProcessingService service;
};

}

TEST_F(OllamaModelsTest, DownloadAsksForOneUnstreamedAnswer)
{
    server.route("POST", "/api/pull", Reply::json(200, {{"status", "success"}}));

    awaitTask(service.pullOllamaModel(modelName, server.baseURL()));

    const auto& request = onlyRequest();
    EXPECT_EQ(request.target, "/api/pull");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.body, R"({"name":"llama3.2:3b","stream":false})");
}

TEST_F(OllamaModelsTest, RemovalIsADeleteWithAJSONBody)
{
    server.route("DELETE", "/api/delete", Reply::raw(200, "null"));

    awaitTask(service.deleteOllamaModel(modelName, server.baseURL()));

    const auto& request = onlyRequest();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.target, "/api/delete");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.body, R"({"name":"llama3.2:3b"})");
}

TEST_F(OllamaModelsTest, ReleaseSendsKeepAliveAsTheNumberZero)
{
    server.route("POST", "/api/generate", Reply::json(200, {{"model", "llama3.2:3b"}, {"done", true}}));

    awaitTask(service.unloadOllamaModel(modelName, server.baseURL()));

    const auto& request = onlyRequest();
    EXPECT_EQ(request.target, "/api/generate");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.body, R"({"keep_alive":0,"model":"llama3.2:3b","stream":false})");
}

TEST_F(OllamaModelsTest, LoadedModelsAreTheNamesOfTheProcessStatus)
{
    struct ReplyCase {
        const char* body;
        QSet<QString> names;
    };
    const ReplyCase cases[] = {
        {R"({"models": [{"name": "qwen3:8b", "size_vram": 1}, {"name": "llama3.2:3b"}, {"name": "qwen3:8b"}]})",
         {QStringLiteral("qwen3:8b"), QStringLiteral("llama3.2:3b")}},
        {R"({"models": []})", {}},
    };
    for (const auto& c : cases) {
        server.route("GET", "/api/ps", Reply::raw(200, c.body));
        EXPECT_EQ(awaitTask(service.loadedOllamaModels(server.baseURL())), c.names) << c.body;
    }
    const auto& request = server.requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/ps");
    EXPECT_EQ(request.header("Content-Type"), std::nullopt);
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(OllamaModelsTest, LoadedModelsReplyIsReadStrictly)
{
    for (const char* body :
         {R"({})", R"({"models": null})", R"({"models": [{"name": "qwen3:8b"}, {"model": "llama3.2:3b"}]})",
          R"({"models": [{"name": 7}]})", R"({"models": {"name": "qwen3:8b"}})"}) {
        server.route("GET", "/api/ps", Reply::raw(200, body));
        EXPECT_EQ(llmErrorCaseOf(service.loadedOllamaModels(server.baseURL())), Case::invalidResponse) << body;
    }
}

TEST_F(OllamaModelsTest, ServerRefusalsAreUnavailable)
{
    server.route("POST", "/api/generate", Reply::json(404, {{"error", "model not found"}}));
    server.route("DELETE", "/api/delete", Reply::json(404, {{"error", "model not found"}}));
    server.route("POST", "/api/pull", Reply::json(500, {{"error", "pull failed"}}));

    EXPECT_EQ(llmErrorCaseOf(service.unloadOllamaModel(modelName, server.baseURL())), Case::unavailable);
    EXPECT_EQ(llmErrorCaseOf(service.deleteOllamaModel(modelName, server.baseURL())), Case::unavailable);
    EXPECT_EQ(llmErrorCaseOf(service.pullOllamaModel(modelName, server.baseURL())), Case::unavailable);
}

TEST_F(OllamaModelsTest, EmptyReplyBodyIsInvalid)
{
    server.route("POST", "/api/pull", Reply::raw(200, ""));
    EXPECT_EQ(llmErrorCaseOf(service.pullOllamaModel(modelName, server.baseURL())), Case::invalidResponse);
}

TEST_F(OllamaModelsTest, EveryOperationRefusesANamedHostBeforeConnecting)
{
    const QString localhost = QStringLiteral("http://localhost:%1").arg(server.port());
    EXPECT_EQ(llmErrorCaseOf(service.pullOllamaModel(modelName, localhost)), Case::unsafeEndpoint);
    EXPECT_EQ(llmErrorCaseOf(service.deleteOllamaModel(modelName, localhost)), Case::unsafeEndpoint);
    EXPECT_EQ(llmErrorCaseOf(service.loadedOllamaModels(localhost)), Case::unsafeEndpoint);
    EXPECT_EQ(llmErrorCaseOf(service.unloadOllamaModel(modelName, localhost)), Case::unsafeEndpoint);
    EXPECT_EQ(server.connectionCount(), 0);
}
