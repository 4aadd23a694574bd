#include "Platform/Speech/Whisper/WhisperTokenSampler.h"

#include "Platform/Speech/LogitScans.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace Speech {

WhisperTokenSampler::WhisperTokenSampler(int topK)
    : topK_(static_cast<std::size_t>(std::max(1, topK)))
{
}

int WhisperTokenSampler::choose(std::span<const float> logits, float temperature, std::mt19937_64& generator) const
{
    if (logits.empty()) {
        throw std::invalid_argument("No logits to choose a token from");
    }
    const auto likeliest = logits.begin() + static_cast<std::ptrdiff_t>(indexOfLargest(logits));
    if (temperature <= 0.0f || std::isinf(*likeliest)) {
        return static_cast<int>(likeliest - logits.begin());
    }

    std::vector<int> candidates(logits.size());
    std::iota(candidates.begin(), candidates.end(), 0);
    const std::size_t count = std::min(topK_, candidates.size());
    std::partial_sort(
        candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(),
        [&logits](int a, int b) { return logits[static_cast<std::size_t>(a)] > logits[static_cast<std::size_t>(b)]; });
    candidates.resize(count);

    std::vector<double> weights;
    double total = 0.0;
    for (const int candidate : candidates) {
        const double scaled =
            (static_cast<double>(logits[static_cast<std::size_t>(candidate)]) - *likeliest) / temperature;
        weights.push_back(std::exp(scaled)); // excluded tokens weigh 0
        total += weights.back();
    }
    // 53 random bits as a fraction, the same on every standard library.
    const double draw = static_cast<double>(generator() >> 11) * 0x1.0p-53 * total;
    double reached = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        reached += weights[i];
        if (draw < reached) {
            return candidates[i];
        }
    }
    return candidates.front();
}

} // namespace Speech
