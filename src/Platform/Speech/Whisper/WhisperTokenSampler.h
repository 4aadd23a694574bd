#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace Speech {

// Picks the next token from filtered logits: the likeliest at temperature 0; above it, one of the
// topK likeliest, drawn from their softmax at that temperature with the caller's seeded
// generator, so a seed repeats a transcription exactly.
class WhisperTokenSampler {
public:
    explicit WhisperTokenSampler(int topK);

    int choose(std::span<const float> logits, float temperature, std::mt19937_64& generator) const;

private:
    std::size_t topK_;
};

} // namespace Speech
