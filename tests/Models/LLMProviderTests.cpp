#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LLMProvider.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct ProviderRow {
    LLMProvider provider;
    const char* raw;
    ProviderKind kind;
    const char* displayName;
    const char* defaultModel;
    bool isCloud;
    bool requiresAPIKey;
    bool isAgentHarness;
};

constexpr auto local = ProviderKind::localServer;
constexpr auto cloud = ProviderKind::cloud;
constexpr auto agent = ProviderKind::agentTool;

// In the order the app lists the providers.
const ProviderRow providerRows[] = {
    {LLMProvider::ollama, "ollama", local, "Ollama", "qwen3.5:9b", false, false, false},
    {LLMProvider::openAICompatible, "openAICompatible", local, "LM Studio or llama.cpp", "", false, false, false},
    {LLMProvider::openAI, "openAI", cloud, "OpenAI", "gpt-5.4-mini", true, true, false},
    {LLMProvider::anthropic, "anthropic", cloud, "Anthropic", "claude-haiku-4-5", true, true, false},
    {LLMProvider::gemini, "gemini", cloud, "Google Gemini", "gemini-3.5-flash-lite", true, true, false},
    {LLMProvider::azureOpenAI, "azureOpenAI", cloud, "Azure OpenAI", "", true, true, false},
    {LLMProvider::openRouter, "openRouter", cloud, "OpenRouter", "openai/gpt-5.4-mini", true, true, false},
    {LLMProvider::groq, "groq", cloud, "Groq", "llama-3.3-70b-versatile", true, true, false},
    {LLMProvider::customOpenAICompatible, "customOpenAICompatible", cloud, "OpenAI-compatible API", "", true, true,
     false},
    {LLMProvider::claudeCode, "claudeCode", agent, "Claude Code", "haiku", true, false, true},
    {LLMProvider::githubCopilot, "githubCopilot", agent, "GitHub Copilot CLI", "claude-haiku-4.5", true, false, true},
    {LLMProvider::factoryDroid, "factoryDroid", agent, "Factory Droid", "claude-haiku-4-5-20251001", true, false, true},
    {LLMProvider::openAICodex, "openAICodex", agent, "OpenAI Codex CLI", "", true, false, true},
    {LLMProvider::geminiCLI, "geminiCLI", agent, "Gemini CLI", "", true, false, true},
    {LLMProvider::customCommand, "customCommand", agent, "Custom command", "", true, false, true},
};

}

TEST(LLMProvider, EveryProviderHasItsFactsInOrder)
{
    ASSERT_EQ(std::size(providerRows), allLLMProviders.size());
    for (std::size_t index = 0; index < allLLMProviders.size(); ++index) {
        const ProviderRow& row = providerRows[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allLLMProviders[index], row.provider);
        EXPECT_EQ(toRaw(row.provider), row.raw);
        EXPECT_EQ(fromRaw<LLMProvider>(row.raw), row.provider);
        EXPECT_EQ(kind(row.provider), row.kind);
        EXPECT_EQ(displayName(row.provider), row.displayName);
        EXPECT_EQ(defaultModel(row.provider), row.defaultModel);
        EXPECT_EQ(isCloud(row.provider), row.isCloud);
        EXPECT_EQ(requiresAPIKey(row.provider), row.requiresAPIKey);
        EXPECT_EQ(isAgentHarness(row.provider), row.isAgentHarness);
    }
}

TEST(LLMProvider, RawValuesMatchExactly)
{
    EXPECT_EQ(fromRaw<LLMProvider>("ollama"), LLMProvider::ollama);
    for (const char* text : {"Ollama", "OLLAMA", " ollama", "ollama ", "", "openai", "azure"}) {
        EXPECT_FALSE(fromRaw<LLMProvider>(text)) << text;
    }
}

TEST(LLMProvider, DefaultEndpointsFollowTheKind)
{
    EXPECT_EQ(defaultEndpoint(LLMProvider::ollama), "http://127.0.0.1:11434");
    EXPECT_EQ(defaultEndpoint(LLMProvider::openAICompatible), "http://127.0.0.1:1234");

    struct CloudPath {
        LLMProvider provider;
        const char* path;
    };
    const CloudPath cloudPaths[] = {
        {LLMProvider::openAI, ""},
        {LLMProvider::anthropic, ""},
        {LLMProvider::gemini, ""},
        {LLMProvider::azureOpenAI, ""},
        {LLMProvider::openRouter, "/api/v1"},
        {LLMProvider::groq, "/openai/v1"},
        {LLMProvider::customOpenAICompatible, "/v1"},
    };
    for (const auto& c : cloudPaths) {
        const QString endpoint = defaultEndpoint(c.provider);
        SCOPED_TRACE(endpoint.toStdString());
        const QUrl url(endpoint, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), "https");
        EXPECT_FALSE(url.host().isEmpty());
        EXPECT_EQ(url.port(), -1);
        EXPECT_FALSE(endpoint.contains('@'));
        EXPECT_FALSE(url.hasQuery());
        EXPECT_FALSE(url.hasFragment());
        EXPECT_EQ(url.path(), c.path);
    }

    for (const LLMProvider provider : allLLMProviders) {
        if (isAgentHarness(provider)) {
            EXPECT_TRUE(defaultEndpoint(provider).isEmpty()) << toRaw(provider).toStdString();
        }
    }
}

TEST(LLMProvider, DefaultEndpointsPassTheirOwnCheckExceptTheAgentTools)
{
    // Agent tools have no endpoint until the executable is found; every other default must be
    // somewhere the rewriting service is allowed to send to.
    for (const LLMProvider provider : allLLMProviders) {
        EXPECT_EQ(LLMPostProcessingConfiguration::isValidEndpoint(defaultEndpoint(provider), provider),
                  !isAgentHarness(provider))
            << toRaw(provider).toStdString();
    }
}

TEST(LLMProvider, EndpointHelp)
{
    const QString local =
        QString::fromUtf8("Use this computer\u2019s numeric address, 127.0.0.1, with the runtime\u2019s port.");
    const QString official = "Tarvik uses this provider's official HTTPS endpoint.";
    const QString find = "Select Find to look in the usual places.";
    const std::pair<LLMProvider, QString> rows[] = {
        {LLMProvider::ollama, local},
        {LLMProvider::openAICompatible, local},
        {LLMProvider::openAI, official},
        {LLMProvider::anthropic, official},
        {LLMProvider::gemini, official},
        {LLMProvider::azureOpenAI, "Enter your Azure resource URL. Use your Azure deployment name as the model."},
        {LLMProvider::openRouter, official},
        {LLMProvider::groq, official},
        {LLMProvider::customOpenAICompatible,
         "Use an HTTPS OpenAI-compatible API base URL, such as " + defaultEndpoint(LLMProvider::customOpenAICompatible)
             + "."},
        {LLMProvider::claudeCode, find},
        {LLMProvider::githubCopilot, find},
        {LLMProvider::factoryDroid, find},
        {LLMProvider::openAICodex, find},
        {LLMProvider::geminiCLI, find},
        {LLMProvider::customCommand,
         "Choose a command that reads text on standard input and writes the finished text to standard output."},
    };
    for (const auto& [provider, help] : rows) {
        EXPECT_EQ(endpointHelp(provider), help) << toRaw(provider).toStdString();
    }
}

TEST(LLMProvider, JsonIsTheRawValueAndUnknownValuesFail)
{
    for (const LLMProvider provider : allLLMProviders) {
        const Json::json encoded = provider;
        EXPECT_EQ(encoded, Json::json(toRaw(provider))) << encoded;
        EXPECT_EQ(encoded.get<LLMProvider>(), provider);
    }
    for (const Json::json& bad :
         {Json::json("Ollama"), Json::json(""), Json::json(0), Json::json(nullptr), Json::json::array({"ollama"})}) {
        EXPECT_THROW(bad.get<LLMProvider>(), Json::json::exception) << bad;
    }
}
