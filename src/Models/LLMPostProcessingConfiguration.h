#pragma once

#include "Models/LLMAppPromptRule.h"
#include "Models/LLMProvider.h"
#include "Models/LocalLLMRefinementMode.h"
#include "Utilities/Json.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

class DefaultsStore;

// The user's whole choice of how dictations are rewritten by a language model.
// Default-constructed it is the fallback configuration: rewriting off, Ollama on its loopback
// address, and no model chosen.
struct LLMPostProcessingConfiguration {
    bool isEnabled = false;
    LLMProvider provider = LLMProvider::ollama;
    // The server's address; for an agent tool, the absolute path of its executable.
    QString endpoint = defaultEndpoint(LLMProvider::ollama);
    QString model;
    // Kept by the rewriting settings, which clear it whenever the API key changes.
    bool isCloudConnectionVerified = false;
    LocalLLMRefinementMode refinementMode = LocalLLMRefinementMode::fast;
    // The instruction for every app without a rule of its own.
    QString defaultPrompt = builtInPrompt();
    std::vector<LLMAppPromptRule> appRules; // in the user's order
    qint64 timeoutSeconds = 30; // not bounded here
    QString harnessArguments; // extra command-line arguments for an agent tool

    static QString builtInPrompt();

    // The instruction for an app: its first enabled rule's, else the default instruction,
    // else the built-in one. Without a bundle identifier no rule applies.
    QString prompt(const std::optional<QString>& bundleIdentifier) const;

    // An agent tool chooses its own model when none is named; any other back-end needs one.
    bool hasRewritingModel() const;
    // Rewriting is on and has a model to rewrite with.
    bool hasSelectedRefinementModel() const;

    // Where text goes, as consent grants record it.
    QString consentDestination() const;
    // Where rewriting goes, in words for the user.
    QString destinationDescription() const;

    // The address of a path under an endpoint ("/api/tags" under "http://127.0.0.1:11434/"),
    // or nothing when that is not a valid address.
    static std::optional<QUrl> endpointURL(const QString& path, const QString& endpoint);
    // A server on this computer named by its numeric loopback address, over HTTP(S), without
    // user information. Host names, "localhost" included, do not count.
    static bool isLoopbackEndpoint(const QString& endpoint);
    static bool isValidExecutablePath(const QString& path);
    // Whether requests for the provider may go to the endpoint: local servers only to the
    // loopback address, cloud services only to their own HTTPS hosts, agent tools only to an
    // absolute executable path. Nothing is sent anywhere this refuses.
    static bool isValidEndpoint(const QString& endpoint, LLMProvider provider);

    // The stored configuration of the rewriting store kept for the defaults store; every
    // reader of the rewriting configuration goes through it. Defined by the store, which does
    // the loading.
    static LLMPostProcessingConfiguration load(DefaultsStore& defaults);

    bool operator==(const LLMPostProcessingConfiguration&) const = default;
};

// All ten keys are written.
void to_json(Json::json& j, const LLMPostProcessingConfiguration& configuration);
// Every key may be missing and takes its default (a missing model is "qwen3.5:9b" for Ollama,
// empty otherwise); a key present with the wrong type or an unknown value fails the whole read.
void from_json(const Json::json& j, LLMPostProcessingConfiguration& configuration);
