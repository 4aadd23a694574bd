#include "Platform/Speech/Whisper/WhisperTokenSampler.h"

#include "Platform/Speech/LogitScans.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// The `count` likeliest tokens, likeliest first, in one pass over the vocabulary; of equal logits
// the lower id comes first, so a draw is the same on every standard library.
std::vector<int> likeliestTokens(std::span<const float> logits, std::size_t count)
{
    std::vector<int> likeliest;
    likeliest.reserve(count + 1);
    for (std::size_t token = 0; token < logits.size(); ++token) {
        if (likeliest.size() == count) {
            // Most of the vocabulary falls below the least kept: skipped eight at a time.
            token = firstAbove(logits, logits[static_cast<std::size_t>(likeliest.back())], token);
            if (token == logits.size()) {
                break;
            }
        }
        const auto after =
            std::upper_bound(likeliest.begin(), likeliest.end(), logits[token], [&logits](float value, int kept) {
                return value > logits[static_cast<std::size_t>(kept)];
            });
        likeliest.insert(after, static_cast<int>(token));
        if (likeliest.size() > count) {
            likeliest.pop_back();
        }
    }
    return likeliest;
}

} // namespace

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

    const std::vector<int> candidates = likeliestTokens(logits, topK_);
    const std::size_t count = candidates.size();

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
