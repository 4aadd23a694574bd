#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LocalLLMGenerationSettings.h"
#include "Models/LocalLLMModel.h"
#include "Models/WritingContextSnapshot.h"
#include "Services/AgentHarness/AgentHarnessStatus.h"
#include "Services/CloudProviderClient.h"
#include "Services/CompletionOutput.h"
#include "Services/HTTPSession.h"
#include "Services/LLMPostProcessingResult.h"
#include "Services/LocalModelServerClient.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class AgentHarnessServicing;
class DefaultsStore;
struct RefinementGuidance;

// The rewriting service, Tarvik's one gateway to language models: every HTTP request goes
// through its one session, every agent-tool request through its agent harness.
//
//     const LLMPostProcessingResult result = co_await LLMPostProcessingService::shared().process(
//         transcript, bundleIdentifier, languageCode, snapshot, false, guidance);
//     paste(result.text); // the transcript itself whenever the rewrite failed
//
// Made and used on the main thread; requests suspend there without blocking it, and any
// number may be in flight at once. One shared instance lives as long as the app.
class LLMPostProcessingService : public QObject {
    Q_OBJECT

public:
    // The stored API key of a provider; nothing when there is none or it cannot be read in time.
    using APIKeyProvider = std::function<QCoro::Task<std::optional<QString>>(LLMProvider)>;

    // What the service works with; an empty member takes the app's own.
    struct Collaborators {
        DefaultsStore* defaults = nullptr; // the standard defaults store
        HTTPSession::Transport transport; // the service's own session
        APIKeyProvider apiKeyProvider; // the keyring's bounded read
        std::function<bool()> accessibilityTrusted; // the desktop's accessibility switch
        // Without one, every agent-tool request fails with harnessNotFound.
        std::shared_ptr<AgentHarnessServicing> agentHarness;
    };

    explicit LLMPostProcessingService(QObject* parent = nullptr);
    explicit LLMPostProcessingService(Collaborators collaborators, QObject* parent = nullptr);
    ~LLMPostProcessingService() override;
    static LLMPostProcessingService& shared();

    // Rewrites one dictated transcript with the configured model and never loses it: every
    // refusal and failure answers the transcript unchanged with the reason. Reads the rewriting
    // configuration and the writing-context and learning settings anew on each call.
    QCoro::Task<LLMPostProcessingResult>
    process(QString transcript, std::optional<QString> activeApplicationBundleIdentifier,
            std::optional<QString> transcriptionLanguageCode, std::optional<WritingContextSnapshot> context,
            bool contextInfluencedTranscript, std::shared_ptr<const RefinementGuidance> guidance,
            std::stop_token cancellation = {});

    // One instruction, one input, one answer, for learning and the writing companion. Does not
    // ask whether rewriting is on and adds nothing to the request. Throws LLMPostProcessingError
    // or the transfer's own error (HTTPTransportError) unchanged; never answers the input.
    QCoro::Task<QString> complete(QString instructions, QString input, LLMPostProcessingConfiguration configuration,
                                  LocalLLMGenerationSettings settings, std::chrono::milliseconds timeout,
                                  std::stop_token cancellation = {});
    // `complete` on the shared service, for the learners and the companion that take a completion.
    using Completion =
        std::function<QCoro::Task<QString>(QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                           std::chrono::milliseconds, std::stop_token)>;
    static Completion sharedCompletion();

    // The models the configuration's back-end offers, in its order, with one request at most (an
    // agent tool is asked for its status instead). Neither the switch nor the connection test
    // is looked at. Throws LLMPostProcessingError, HTTPTransportError, or the harness's error.
    QCoro::Task<std::vector<LocalLLMModel>> availableModels(LLMPostProcessingConfiguration configuration);

    // Sends one tiny probe to a cloud provider or agent tool and answers the seconds until an
    // accepted reply; 0 at once for the local servers, which need no test. Stores nothing.
    // Throws connectionVerificationFailed for a cut-off or unaccepted reply, and otherwise what
    // the request or the harness throws, unchanged.
    QCoro::Task<double> verifyCloudRefinementConnection(LLMPostProcessingConfiguration configuration);
    // Whether a probe reply is the word hello, whatever its case, quotes or closing punctuation.
    static bool isHelloProbeResponse(const QString& reply);

    // The agent tool's status for the settings pages; an empty status for any other provider.
    QCoro::Task<AgentHarnessStatus> agentHarnessStatus(LLMPostProcessingConfiguration configuration);
    // The full path of the tool's executable in the user's tool folders; nothing when none is
    // found, for the custom command, or without an agent harness. Never fails.
    QCoro::Task<std::optional<QString>> locateAgentHarness(LLMProvider provider);
    // Starts readying the configured agent tool when rewriting is on (or when asked even so);
    // returns at once and reports nothing.
    void prepareAgentHarness(const LLMPostProcessingConfiguration& configuration, bool evenIfDisabled);

    // Managing the models of a local Ollama server. Each tests the endpoint (as the caller
    // holds it, untrimmed) before anything is sent, uses the model name exactly as given, and
    // throws LLMPostProcessingError or HTTPTransportError as LocalModelServerClient does.
    // Nothing is retried or remembered; keeping one download at a time is the caller's concern.

    // Returns when the model is on disk: the server answers once, so there is no progress to
    // show, and the wait is bounded by an hour.
    QCoro::Task<> pullOllamaModel(QString name, QString endpoint, std::stop_token cancellation = {});
    QCoro::Task<> deleteOllamaModel(QString name, QString endpoint, std::stop_token cancellation = {});
    // The names of the models the server holds in memory.
    QCoro::Task<QSet<QString>> loadedOllamaModels(QString endpoint, std::stop_token cancellation = {});
    // Releases the model from memory at once.
    QCoro::Task<> unloadOllamaModel(QString name, QString endpoint, std::stop_token cancellation = {});

    // The operations below assemble a rewrite's instruction and judge the model's reply; they
    // are pure, cheap and independent of the text's language.

    // The base with the language line after a blank line, when a speech language is known.
    static QString prompt(const QString& base, const std::optional<QString>& transcriptionLanguageCode);
    // The base with the learned section after a blank line, when there is one.
    static QString prompt(const QString& base, const QString& learned);

    // Whether a request stays inside a local model's context window, one UTF-8 byte counted
    // as one token so that no tokenizer has to run.
    static bool inputFitsContext(const QString& transcript, const QString& prompt,
                                 const LocalLLMGenerationSettings& settings);

    // A reply that is not empty and not runaway long, in characters as the user sees them.
    static bool isSafeOutput(const QString& output, const QString& transcript);

    // Whether the output is within a small edit distance of the transcript, in Unicode scalars.
    static bool isCloseEdit(const QString& output, const QString& transcript);

    // Whether the reply was copied from the writing context rather than made from the dictation.
    static bool copiesReference(const QString& output, const QString& transcript, const QString& reference);

    // The English name of a language code, or the code in upper case when none is known.
    static QString languageName(const QString& languageCode);

private:
    // The one dispatch under every model call: the provider family's request, sender, time-out
    // and reading of the reply. Without settings, those of the configuration's mode.
    QCoro::Task<CompletionOutput> generate(QString transcript, QString prompt, std::optional<QString> input,
                                           bool inputIsStructured, LLMPostProcessingConfiguration configuration,
                                           std::optional<QString> apiKey,
                                           std::optional<LocalLLMGenerationSettings> settings, bool isConnectionTest,
                                           std::optional<std::chrono::milliseconds> timeout,
                                           std::stop_token cancellation);
    QCoro::Task<CompletionOutput> generateWithAgent(QString prompt, QString input, bool inputIsStructured,
                                                    LLMPostProcessingConfiguration configuration, bool allowsLookups,
                                                    std::optional<std::chrono::milliseconds> timeout,
                                                    std::stop_token cancellation);
    // A model name unless the provider is an agent tool, and an endpoint the provider accepts.
    static void requireModelAndEndpoint(const LLMPostProcessingConfiguration& configuration);
    // The checks every request makes before anything is sent (model, endpoint, connection test,
    // key); answers the key of a provider that needs one. Throws LLMPostProcessingError.
    QCoro::Task<std::optional<QString>> checkedRequestKey(LLMPostProcessingConfiguration configuration);
    // The key as stored; missingAPIKey when there is none or it is blank.
    QCoro::Task<QString> usableAPIKey(LLMProvider provider);
    AgentHarnessServicing& agentHarness() const;

    std::unique_ptr<HTTPSession> session_;
    DefaultsStore& defaults_;
    APIKeyProvider apiKeyProvider_;
    std::function<bool()> accessibilityTrusted_;
    std::shared_ptr<AgentHarnessServicing> agentHarness_;
    LocalModelServerClient localServer_;
    CloudProviderClient cloudServer_;
};
