#include "Models/LLMProvider.h"

#include <cstddef>

namespace {

struct ProviderFacts {
    const char* raw;
    ProviderKind kind;
    const char* displayName;
    const char* defaultEndpoint;
    const char* defaultModel;
    const char* endpointHelp;
};

constexpr const char* localHelp = "Use this computer\u2019s numeric address, 127.0.0.1, with the runtime\u2019s port.";
constexpr const char* officialHelp = "Tarvik uses this provider's official HTTPS endpoint.";
constexpr const char* findHelp = "Select Find to look in the usual places.";

// In the order of the enumeration, so a provider's facts are found by its position.
constexpr std::array<ProviderFacts, allLLMProviders.size()> providerFacts {{
    {"ollama", ProviderKind::localServer, "Ollama", "http://127.0.0.1:11434", "qwen3.5:9b", localHelp},
    {"openAICompatible", ProviderKind::localServer, "LM Studio or llama.cpp", "http://127.0.0.1:1234", "", localHelp},
    {"openAI", ProviderKind::cloud, "OpenAI", "https://api.openai.com", "gpt-5.4-mini", officialHelp},
    {"anthropic", ProviderKind::cloud, "Anthropic", "https://api.anthropic.com", "claude-haiku-4-5", officialHelp},
    {"gemini", ProviderKind::cloud, "Google Gemini", "https://generativelanguage.googleapis.com",
     "gemini-3.5-flash-lite", officialHelp},
    {"azureOpenAI", ProviderKind::cloud, "Azure OpenAI", "https://YOUR-RESOURCE-NAME.openai.azure.com", "",
     "Enter your Azure resource URL. Use your Azure deployment name as the model."},
    {"openRouter", ProviderKind::cloud, "OpenRouter", "https://openrouter.ai/api/v1", "openai/gpt-5.4-mini",
     officialHelp},
    {"groq", ProviderKind::cloud, "Groq", "https://api.groq.com/openai/v1", "llama-3.3-70b-versatile", officialHelp},
    {"customOpenAICompatible", ProviderKind::cloud, "OpenAI-compatible API", "https://api.example.com/v1", "",
     "Use an HTTPS OpenAI-compatible API base URL, such as https://api.example.com/v1."},
    {"claudeCode", ProviderKind::agentTool, "Claude Code", "", "haiku", findHelp},
    {"githubCopilot", ProviderKind::agentTool, "GitHub Copilot CLI", "", "claude-haiku-4.5", findHelp},
    {"factoryDroid", ProviderKind::agentTool, "Factory Droid", "", "claude-haiku-4-5-20251001", findHelp},
    {"openAICodex", ProviderKind::agentTool, "OpenAI Codex CLI", "", "", findHelp},
    {"geminiCLI", ProviderKind::agentTool, "Gemini CLI", "", "", findHelp},
    {"customCommand", ProviderKind::agentTool, "Custom command", "", "",
     "Choose a command that reads text on standard input and writes the finished text to standard output."},
}};

const ProviderFacts& factsOf(LLMProvider provider)
{
    return providerFacts[static_cast<std::size_t>(provider)];
}

}

QString toRaw(LLMProvider provider)
{
    return QString::fromLatin1(factsOf(provider).raw);
}

template <>
std::optional<LLMProvider> fromRaw<LLMProvider>(const QString& raw)
{
    return firstWithRaw<LLMProvider>(raw, allLLMProviders);
}

ProviderKind kind(LLMProvider provider)
{
    return factsOf(provider).kind;
}

QString displayName(LLMProvider provider)
{
    return QString::fromUtf8(factsOf(provider).displayName);
}

bool isCloud(LLMProvider provider)
{
    return kind(provider) != ProviderKind::localServer;
}

bool requiresAPIKey(LLMProvider provider)
{
    return kind(provider) == ProviderKind::cloud;
}

bool isAgentHarness(LLMProvider provider)
{
    return kind(provider) == ProviderKind::agentTool;
}

bool supportsLookups(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::claudeCode:
    case LLMProvider::githubCopilot:
    case LLMProvider::factoryDroid:
    case LLMProvider::openAICodex: return true;
    default: return false;
    }
}

QString defaultEndpoint(LLMProvider provider)
{
    return QString::fromUtf8(factsOf(provider).defaultEndpoint);
}

QString defaultModel(LLMProvider provider)
{
    return QString::fromUtf8(factsOf(provider).defaultModel);
}

QString endpointHelp(LLMProvider provider)
{
    return QString::fromUtf8(factsOf(provider).endpointHelp);
}

void to_json(Json::json& j, LLMProvider provider)
{
    rawToJson(j, provider);
}

void from_json(const Json::json& j, LLMProvider& provider)
{
    rawFromJson(j, provider);
}
