// The general completion and the provider dispatch under every model call, with the agent-tool
// operations of the settings pages and the recorder.

#include "Services/LLMPostProcessingService.h"

#include "Services/AgentHarnessServicing.h"
#include "Services/AnthropicMessageRequest.h"
#include "Services/AnthropicMessageResponse.h"
#include "Services/CloudOpenAIChatRequest.h"
#include "Services/GeminiInteractionRequest.h"
#include "Services/GeminiInteractionResponse.h"
#include "Services/OllamaChatRequest.h"
#include "Services/OllamaChatResponse.h"
#include "Services/OpenAIChatRequest.h"
#include "Services/OpenAIChatResponse.h"

#include <QTimer>

namespace {

using namespace std::chrono_literals;
using Error = LLMPostProcessingError;
using std::chrono::milliseconds;

constexpr milliseconds cloudTimeout = 180s;
constexpr milliseconds agentTimeout = 120s;

bool minimizesReasoning(const LLMPostProcessingConfiguration& configuration)
{
    return configuration.refinementMode != LocalLLMRefinementMode::standard;
}

}

LLMPostProcessingService::Completion LLMPostProcessingService::sharedCompletion()
{
    return [](QString instructions, QString input, LLMPostProcessingConfiguration configuration,
              LocalLLMGenerationSettings settings, std::chrono::milliseconds timeout, std::stop_token cancellation) {
        return shared().complete(std::move(instructions), std::move(input), std::move(configuration),
                                 std::move(settings), timeout, std::move(cancellation));
    };
}

QCoro::Task<QString> LLMPostProcessingService::complete(QString instructions, QString input,
                                                        LLMPostProcessingConfiguration configuration,
                                                        LocalLLMGenerationSettings settings, milliseconds timeout,
                                                        std::stop_token cancellation)
{
    const std::optional<QString> apiKey = co_await checkedRequestKey(configuration);
    if (kind(configuration.provider) == ProviderKind::localServer && !inputFitsContext(input, instructions, settings)) {
        throw Error(Error::Case::inputExceedsContext);
    }
    const CompletionOutput output = co_await generate(input, instructions, input, true, configuration, apiKey, settings,
                                                      false, timeout, std::move(cancellation));
    if (output.isCutOff) {
        throw Error(Error::Case::truncatedOutput);
    }
    co_return output.text;
}

void LLMPostProcessingService::requireModelAndEndpoint(const LLMPostProcessingConfiguration& configuration)
{
    const LLMProvider provider = configuration.provider;
    if (!isAgentHarness(provider) && configuration.model.trimmed().isEmpty()) {
        throw Error(Error::Case::missingModel);
    }
    if (!LLMPostProcessingConfiguration::isValidEndpoint(configuration.endpoint, provider)) {
        throw Error(isAgentHarness(provider) ? Error::Case::harnessNotFound : Error::Case::unsafeEndpoint);
    }
}

QCoro::Task<std::optional<QString>>
LLMPostProcessingService::checkedRequestKey(LLMPostProcessingConfiguration configuration)
{
    requireModelAndEndpoint(configuration);
    const LLMProvider provider = configuration.provider;
    if (isCloud(provider) && !configuration.isCloudConnectionVerified) {
        throw Error(Error::Case::cloudConnectionUnverified);
    }
    if (!requiresAPIKey(provider)) {
        co_return std::nullopt;
    }
    co_return co_await usableAPIKey(provider);
}

QCoro::Task<QString> LLMPostProcessingService::usableAPIKey(LLMProvider provider)
{
    const std::optional<QString> key = co_await apiKeyProvider_(provider);
    if (!key || key->trimmed().isEmpty()) {
        throw Error(Error::Case::missingAPIKey);
    }
    co_return *key;
}

QCoro::Task<CompletionOutput>
LLMPostProcessingService::generate(QString transcript, QString prompt, std::optional<QString> input,
                                   bool inputIsStructured, LLMPostProcessingConfiguration configuration,
                                   std::optional<QString> apiKey, std::optional<LocalLLMGenerationSettings> settings,
                                   bool isConnectionTest, std::optional<milliseconds> timeout,
                                   std::stop_token cancellation)
{
    const QString userMessage = input.value_or(transcript);
    const LocalLLMGenerationSettings resolved = settings.value_or(generationSettings(configuration.refinementMode));
    const LLMProvider provider = configuration.provider;
    const QString& model = configuration.model;

    switch (kind(provider)) {
    case ProviderKind::agentTool:
        co_return co_await generateWithAgent(prompt, userMessage, inputIsStructured, configuration,
                                             resolved.allowsLookups, timeout, std::move(cancellation));
    case ProviderKind::localServer:
        if (provider == LLMProvider::ollama) {
            const auto reply = co_await localServer_.request<OllamaChatResponse>(
                QStringLiteral("/api/chat"), "POST", OllamaChatRequest::make(model, prompt, userMessage, resolved),
                configuration, timeout, std::move(cancellation));
            co_return reply.output();
        } else {
            const auto reply = co_await localServer_.request<OpenAIChatResponse>(
                QStringLiteral("/v1/chat/completions"), "POST",
                OpenAIChatRequest::make(model, prompt, userMessage, resolved), configuration, timeout,
                std::move(cancellation));
            co_return reply.output();
        }
    case ProviderKind::cloud: break;
    }

    if (!apiKey) {
        throw Error(Error::Case::missingAPIKey);
    }
    // A connection test waits as long as the user configured; a rewrite gets a fixed bound.
    const std::optional<milliseconds> cloudWait = isConnectionTest ? timeout : timeout.value_or(cloudTimeout);
    const QString path = CloudProviderClient::chatPath(provider);
    switch (provider) {
    case LLMProvider::anthropic: {
        // Without settings the output limit follows the dictation's length.
        const auto reply = co_await cloudServer_.request<AnthropicMessageResponse>(
            path, "POST", AnthropicMessageRequest::make(model, prompt, userMessage, transcript, settings),
            configuration, *apiKey, cloudWait, std::move(cancellation));
        co_return reply.output();
    }
    case LLMProvider::gemini: {
        const auto reply = co_await cloudServer_.request<GeminiInteractionResponse>(
            path, "POST", GeminiInteractionRequest::make(model, prompt, userMessage, resolved, isConnectionTest),
            configuration, *apiKey, cloudWait, std::move(cancellation));
        co_return reply.output();
    }
    default: {
        const auto reply = co_await cloudServer_.request<OpenAIChatResponse>(
            path, "POST",
            CloudOpenAIChatRequest::make(provider, model, prompt, userMessage, resolved, isConnectionTest),
            configuration, *apiKey, cloudWait, std::move(cancellation));
        co_return reply.output();
    }
    }
}

QCoro::Task<CompletionOutput>
LLMPostProcessingService::generateWithAgent(QString prompt, QString input, bool inputIsStructured,
                                            LLMPostProcessingConfiguration configuration, bool allowsLookups,
                                            std::optional<milliseconds> timeout, std::stop_token cancellation)
{
    const AgentHarnessRequest request {
        configuration.provider,
        configuration.endpoint,
        configuration.harnessArguments,
        configuration.model,
        prompt,
        input,
        inputIsStructured,
        std::chrono::duration<double>(timeout.value_or(agentTimeout)).count(),
        minimizesReasoning(configuration),
        allowsLookups,
    };
    // The harness hands the reply over as the tool gave it; judging it is the caller's part.
    const AgentHarnessReply reply = co_await agentHarness().generate(request, std::move(cancellation));
    co_return CompletionOutput {reply.text, reply.reachedLimit};
}

AgentHarnessServicing& LLMPostProcessingService::agentHarness() const
{
    if (!agentHarness_) {
        throw Error(Error::Case::harnessNotFound);
    }
    return *agentHarness_;
}

QCoro::Task<AgentHarnessStatus>
LLMPostProcessingService::agentHarnessStatus(LLMPostProcessingConfiguration configuration)
{
    if (!isAgentHarness(configuration.provider)) {
        co_return AgentHarnessStatus {};
    }
    co_return co_await agentHarness().status(configuration.provider, configuration.endpoint);
}

QCoro::Task<std::optional<QString>> LLMPostProcessingService::locateAgentHarness(LLMProvider provider)
{
    if (!agentHarness_) {
        co_return std::nullopt;
    }
    co_return co_await agentHarness_->locate(provider);
}

void LLMPostProcessingService::prepareAgentHarness(const LLMPostProcessingConfiguration& configuration,
                                                   bool evenIfDisabled)
{
    if ((!configuration.isEnabled && !evenIfDisabled) || !isAgentHarness(configuration.provider) || !agentHarness_) {
        return;
    }
    // From the event loop, so that the recorder starting a dictation never waits for it.
    QTimer::singleShot(0, this, [harness = agentHarness_, configuration] {
        harness->prepare(configuration.provider, configuration.endpoint, configuration.model,
                         minimizesReasoning(configuration));
    });
}
