#include "Platform/Speech/Parakeet/TdtGreedyDecoder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace Speech {

namespace {

float softmaxProbability(std::span<const float> logits, std::size_t index)
{
    const float largest = *std::max_element(logits.begin(), logits.end());
    double sum = 0.0;
    for (const float logit : logits) {
        sum += std::exp(static_cast<double>(logit) - largest);
    }
    return static_cast<float>(std::exp(static_cast<double>(logits[index]) - largest) / sum);
}

std::size_t argmax(std::span<const float> values)
{
    return static_cast<std::size_t>(std::distance(values.begin(), std::max_element(values.begin(), values.end())));
}

} // namespace

std::vector<TdtEmission> decodeTdtGreedy(std::size_t frameCount, const TdtDecodingRules& rules, TransducerSteps& steps)
{
    const auto tokenCount = static_cast<std::size_t>(rules.blankId) + 1;
    const std::size_t expected = tokenCount + rules.durations.size();
    std::vector<TdtEmission> emissions;
    std::size_t frame = 0;
    int symbolsOnFrame = 0;
    while (frame < frameCount) {
        const std::span<const float> logits = steps.jointLogits(frame);
        if (logits.size() != expected || rules.durations.empty()) {
            throw std::invalid_argument("Joint logits do not hold one value per token and per duration");
        }
        const std::span<const float> tokenLogits = logits.first(tokenCount);
        const auto token = static_cast<int>(argmax(tokenLogits));
        const auto duration = static_cast<std::size_t>(rules.durations[argmax(logits.subspan(tokenCount))]);
        if (token == rules.blankId) {
            frame += std::max<std::size_t>(duration, 1);
            symbolsOnFrame = 0;
            continue;
        }
        emissions.push_back(
            {token, frame, frame + duration, softmaxProbability(tokenLogits, static_cast<std::size_t>(token))});
        steps.advancePrediction(token);
        if (duration > 0) {
            frame += duration;
            symbolsOnFrame = 0;
        } else if (++symbolsOnFrame >= rules.maxSymbolsPerFrame) {
            frame += 1;
            symbolsOnFrame = 0;
        }
    }
    return emissions;
}

} // namespace Speech
