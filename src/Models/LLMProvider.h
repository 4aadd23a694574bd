#pragma once

#include "Models/ProviderKind.h"
#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// The fifteen back-ends a dictation can be rewritten by, in the order the app lists them.
// Each is stored by its raw value, the case name.
enum class LLMProvider {
    ollama,
    openAICompatible,
    openAI,
    anthropic,
    gemini,
    azureOpenAI,
    openRouter,
    groq,
    customOpenAICompatible,
    claudeCode,
    githubCopilot,
    factoryDroid,
    openAICodex,
    geminiCLI,
    customCommand,
};

inline constexpr std::array<LLMProvider, 15> allLLMProviders {
    LLMProvider::ollama,
    LLMProvider::openAICompatible,
    LLMProvider::openAI,
    LLMProvider::anthropic,
    LLMProvider::gemini,
    LLMProvider::azureOpenAI,
    LLMProvider::openRouter,
    LLMProvider::groq,
    LLMProvider::customOpenAICompatible,
    LLMProvider::claudeCode,
    LLMProvider::githubCopilot,
    LLMProvider::factoryDroid,
    LLMProvider::openAICodex,
    LLMProvider::geminiCLI,
    LLMProvider::customCommand,
};

QString toRaw(LLMProvider provider);
// Exact, case-sensitive match of a raw value; nothing for any other text.
template <>
std::optional<LLMProvider> fromRaw<LLMProvider>(const QString& raw);

ProviderKind kind(LLMProvider provider);
QString displayName(LLMProvider provider);

// Agent tools count as cloud: text leaves this computer through them.
bool isCloud(LLMProvider provider);
// Only the cloud services take an API key kept by Tarvik.
bool requiresAPIKey(LLMProvider provider);
bool isAgentHarness(LLMProvider provider);
// The agent tools that can look things up on the web for the writing companion.
bool supportsLookups(LLMProvider provider);

// The address filled in when the provider is chosen: the numeric loopback address for local
// servers, the official HTTPS base for cloud services, empty for agent tools (whose endpoint
// is the path of their executable).
QString defaultEndpoint(LLMProvider provider);
QString defaultModel(LLMProvider provider);
// The sentence shown under the endpoint field.
QString endpointHelp(LLMProvider provider);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, LLMProvider provider);
void from_json(const Json::json& j, LLMProvider& provider);
