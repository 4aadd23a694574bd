#pragma once

#include "Services/AgentHarnessServicing.h"
#include "Services/LLMPostProcessingError.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/RewritingConfigurationStore.h"
#include "Support/AwaitTask.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <variant>
#include <vector>

// Stands in for the network: records each request as the service built it and answers it from a
// script, under the address that was asked for.
class FakeTransport {
public:
    using Answer = std::variant<HTTPSession::Reply, std::exception_ptr>;

    HTTPSession::Transport transport()
    {
        return [this](HTTPSession::Request request, std::stop_token) -> QCoro::Task<HTTPSession::Reply> {
            sent.push_back(request);
            const Answer answer = answerFor(request.url.path());
            if (const auto* error = std::get_if<std::exception_ptr>(&answer)) {
                std::rethrow_exception(*error);
            }
            HTTPSession::Reply reply = std::get<HTTPSession::Reply>(answer);
            reply.url = request.url;
            co_return reply;
        };
    }

    void answer(const QString& path, int status, const Json::json& body)
    {
        answers[path] = HTTPSession::Reply {status, {}, QByteArray::fromStdString(body.dump())};
    }
    void fail(const QString& path, std::exception_ptr error) { answers[path] = error; }

    const HTTPSession::Request& only() const
    {
        EXPECT_EQ(sent.size(), 1u);
        return sent.front();
    }
    Json::json onlyBody() const { return Json::json::parse(only().body.value_or("null").toStdString()); }

    std::vector<HTTPSession::Request> sent;
    std::map<QString, Answer> answers;

private:
    Answer answerFor(const QString& path) const
    {
        const auto found = answers.find(path);
        if (found == answers.end()) {
            return HTTPSession::Reply {404, {}, "{}"};
        }
        return found->second;
    }
};

// The agent harness as the rewriting service sees it: records what it is handed and answers a
// scripted reply or error.
class FakeAgentHarness : public AgentHarnessServicing {
public:
    QCoro::Task<AgentHarnessReply> generate(AgentHarnessRequest request, std::stop_token) override
    {
        requests.push_back(request);
        if (error) {
            std::rethrow_exception(error);
        }
        // A copy: QCoro moves from whatever lvalue it is handed.
        co_return AgentHarnessReply(reply);
    }

    QCoro::Task<AgentHarnessStatus> status(LLMProvider provider, QString executablePath) override
    {
        statusRequests.push_back({provider, executablePath});
        co_return AgentHarnessStatus(toolStatus);
    }

    QCoro::Task<std::optional<QString>> locate(LLMProvider) override { co_return std::nullopt; }

    void prepare(LLMProvider provider, const QString& executablePath, const QString& model,
                 bool minimizesReasoning) override
    {
        AgentHarnessRequest request;
        request.provider = provider;
        request.executablePath = executablePath;
        request.model = model;
        request.minimizesReasoning = minimizesReasoning;
        prepared.push_back(request);
    }

    AgentHarnessReply reply {QStringLiteral("Hello there."), false};
    std::exception_ptr error;
    AgentHarnessStatus toolStatus;
    std::vector<AgentHarnessRequest> requests;
    std::vector<std::pair<LLMProvider, QString>> statusRequests;
    std::vector<AgentHarnessRequest> prepared; // only provider, path, model and reasoning are set
};

inline const QString agentToolPath = QStringLiteral("/usr/local/bin/agent-tool");

// A configuration that passes every check for its provider: enabled, with a model, its default
// endpoint (a tool path for agent tools) and, in the cloud, a passed connection test.
inline LLMPostProcessingConfiguration readyConfiguration(LLMProvider provider)
{
    LLMPostProcessingConfiguration configuration;
    configuration.isEnabled = true;
    configuration.provider = provider;
    configuration.endpoint = isAgentHarness(provider) ? agentToolPath : defaultEndpoint(provider);
    configuration.model = QStringLiteral("a-model");
    configuration.isCloudConnectionVerified = isCloud(provider);
    configuration.defaultPrompt = QStringLiteral("Tidy the dictation.");
    return configuration;
}

// The same, off and without a passed connection test, as the settings pages have it before a test.
inline LLMPostProcessingConfiguration untestedConfiguration(LLMProvider provider)
{
    auto configuration = readyConfiguration(provider);
    configuration.isEnabled = false;
    configuration.isCloudConnectionVerified = false;
    return configuration;
}

// A rewriting service over a fresh defaults store, a scripted network, an agent harness and keys
// kept in memory.
class RewritingServiceTest : public ::testing::Test {
protected:
    LLMPostProcessingService& service()
    {
        if (!service_) {
            LLMPostProcessingService::Collaborators collaborators;
            collaborators.defaults = &defaults;
            collaborators.transport = transport.transport();
            collaborators.apiKeyProvider = [this](LLMProvider provider) -> QCoro::Task<std::optional<QString>> {
                keyRequests.push_back(provider);
                const auto found = keys.find(provider);
                co_return found == keys.end() ? std::nullopt : std::optional(found->second);
            };
            collaborators.accessibilityTrusted = [this] { return accessibilityTrusted; };
            collaborators.agentHarness = harness;
            service_ = std::make_unique<LLMPostProcessingService>(collaborators);
        }
        return *service_;
    }

    void store(const LLMPostProcessingConfiguration& configuration)
    {
        RewritingConfigurationStore::store(defaults)->save(configuration);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    FakeTransport transport;
    std::shared_ptr<FakeAgentHarness> harness = std::make_shared<FakeAgentHarness>();
    std::map<LLMProvider, QString> keys;
    std::vector<LLMProvider> keyRequests;
    bool accessibilityTrusted = true;

private:
    std::unique_ptr<LLMPostProcessingService> service_;
};

// Reply bodies per family; by default each ends cleanly.
inline Json::json ollamaReply(const QString& text, const char* doneReason = "stop")
{
    return {{"message", {{"role", "assistant"}, {"content", text.toStdString()}}}, {"done_reason", doneReason}};
}

inline Json::json openAIReply(const QString& text, const char* finishReason = "stop")
{
    return {{"choices", {{{"message", {{"content", text.toStdString()}}}, {"finish_reason", finishReason}}}}};
}

inline Json::json anthropicReply(const QString& text, const char* stopReason = "end_turn")
{
    return {{"content", {{{"type", "text"}, {"text", text.toStdString()}}}}, {"stop_reason", stopReason}};
}

inline Json::json geminiReply(const QString& text, const char* status = "completed")
{
    return {{"status", status},
            {"steps", {{{"type", "model_output"}, {"content", {{{"type", "text"}, {"text", text.toStdString()}}}}}}}};
}

// The chat path of each HTTP provider with a clean reply of the given text.
inline void answerEveryChat(FakeTransport& transport, const QString& text)
{
    transport.answer(QStringLiteral("/api/chat"), 200, ollamaReply(text));
    transport.answer(QStringLiteral("/v1/chat/completions"), 200, openAIReply(text));
    transport.answer(QStringLiteral("/openai/v1/chat/completions"), 200, openAIReply(text));
    transport.answer(QStringLiteral("/api/v1/chat/completions"), 200, openAIReply(text));
    transport.answer(QStringLiteral("/v1/messages"), 200, anthropicReply(text));
    transport.answer(QStringLiteral("/v1/interactions"), 200, geminiReply(text));
}
