#include "Platform/Speech/Whisper/WhisperTokenSampler.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

using namespace Speech;

namespace {

std::vector<int> draws(const WhisperTokenSampler& sampler, const std::vector<float>& logits, float temperature,
                       std::uint64_t seed, int count)
{
    std::mt19937_64 generator(seed);
    std::vector<int> chosen;
    for (int i = 0; i < count; ++i) {
        chosen.push_back(sampler.choose(logits, temperature, generator));
    }
    return chosen;
}

TEST(WhisperTokenSampler, TemperatureZeroTakesTheLikeliestToken)
{
    const std::vector<float> logits {0.5f, 3.0f, 2.9f, -1.0f};
    EXPECT_EQ(draws(WhisperTokenSampler(5), logits, 0.0f, 1, 20), std::vector<int>(20, 1));
}

TEST(WhisperTokenSampler, SamplingDrawsFromTheTopKOnlyAndRepeatsWithTheSeed)
{
    std::vector<float> logits(50, 0.0f);
    for (int token = 0; token < 5; ++token) {
        logits[static_cast<std::size_t>(10 + token)] = 2.0f + 0.1f * static_cast<float>(token);
    }
    const WhisperTokenSampler sampler(5);
    const std::vector<int> first = draws(sampler, logits, 1.0f, 42, 500);
    const std::set<int> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct, (std::set<int> {10, 11, 12, 13, 14}));
    EXPECT_EQ(draws(sampler, logits, 1.0f, 42, 500), first);
    EXPECT_NE(draws(sampler, logits, 1.0f, 43, 500), first);
}

// A vocabulary's worth of logits, most of them equal: the likeliest two and, of the equal ones,
// the lowest ids make up the top K, wherever they lie.
TEST(WhisperTokenSampler, OfEqualLogitsTheLowestIdsAreTheCandidates)
{
    std::vector<float> logits(51865, -1.0f);
    logits[40000] = 2.0f;
    logits[51863] = 1.5f;
    const std::vector<int> chosen = draws(WhisperTokenSampler(4), logits, 5.0f, 3, 400);
    EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()), (std::set<int> {0, 1, 40000, 51863}));
}

TEST(WhisperTokenSampler, NeverDrawsAnExcludedToken)
{
    constexpr float excluded = -std::numeric_limits<float>::infinity();
    const std::vector<float> logits {excluded, 1.0f, excluded, 1.2f, excluded, excluded, excluded};
    const std::vector<int> chosen = draws(WhisperTokenSampler(5), logits, 1.0f, 7, 300);
    EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()), (std::set<int> {1, 3}));
}

} // namespace
