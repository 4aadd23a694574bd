// The connection test that a cloud provider or agent tool passes before rewriting trusts it.

#include "Services/LLMPostProcessingService.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

namespace {

using namespace std::chrono_literals;
using Error = LLMPostProcessingError;
using Clock = std::chrono::steady_clock;

const QString probeInstruction =
    QStringLiteral("Reply with exactly hello. Do not add punctuation, explanation, or formatting.");
const QString probeText = QStringLiteral("Connection test.");
const QString toolProbeInstruction = QStringLiteral("Return the dictation unchanged.");
const QString toolProbeText = QStringLiteral("hello");
constexpr std::chrono::milliseconds toolProbeTimeout = 90s;

// Just enough room for one word, and nothing kept loaded afterwards.
const LocalLLMGenerationSettings probeSettings {256, 16, true, QStringLiteral("0s"), 0.1, false};

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Punctuation in the Unicode sense, by code point; symbols such as the backtick are not.
bool isPunctuation(char32_t codePoint)
{
    return QChar::isPunct(codePoint);
}

}

bool LLMPostProcessingService::isHelloProbeResponse(const QString& reply)
{
    const std::u32string codePoints = reply.trimmed().toStdU32String();
    const auto first = std::find_if_not(codePoints.begin(), codePoints.end(), isPunctuation);
    const auto last = std::find_if_not(codePoints.rbegin(), std::make_reverse_iterator(first), isPunctuation).base();
    return QString::fromStdU32String(std::u32string(first, last)).toLower() == toolProbeText;
}

QCoro::Task<double>
LLMPostProcessingService::verifyCloudRefinementConnection(LLMPostProcessingConfiguration configuration)
{
    const LLMProvider provider = configuration.provider;
    if (!isCloud(provider)) {
        co_return 0.0;
    }
    if (isAgentHarness(provider)) {
        // Model, path and sign-in are the harness's to judge.
        const Clock::time_point start = Clock::now();
        const CompletionOutput reply = co_await generateWithAgent(toolProbeInstruction, toolProbeText, false,
                                                                  configuration, false, toolProbeTimeout, {});
        if (reply.isCutOff || !isHelloProbeResponse(reply.text)) {
            throw Error(Error::Case::connectionVerificationFailed);
        }
        co_return secondsSince(start);
    }

    requireModelAndEndpoint(configuration);
    const QString apiKey = co_await usableAPIKey(provider);
    const Clock::time_point start = Clock::now();
    const CompletionOutput reply = co_await generate(probeText, probeInstruction, std::nullopt, false, configuration,
                                                     apiKey, probeSettings, true, std::nullopt, {});
    // Azure deployments may sit behind content filters or system messages of their own, so any
    // usable short text proves the deployment answers.
    const bool accepted =
        provider == LLMProvider::azureOpenAI ? isSafeOutput(reply.text, probeText) : isHelloProbeResponse(reply.text);
    if (reply.isCutOff || !accepted) {
        throw Error(Error::Case::connectionVerificationFailed);
    }
    co_return secondsSince(start);
}
