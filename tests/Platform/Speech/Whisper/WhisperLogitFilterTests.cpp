#include "Platform/Speech/Whisper/EnglishTokens.h"
#include "Platform/Speech/Whisper/ScriptedLogits.h"
#include "Platform/Speech/Whisper/WhisperLogitFilter.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

bool allowed(const std::vector<float>& logits, int token)
{
    return !std::isinf(logits[static_cast<std::size_t>(token)]);
}

// Text at 0 and timestamps far below, so the rule that forces a timestamp stays out of the way.
std::vector<float> quietTimestamps()
{
    std::vector<float> logits(static_cast<std::size_t>(english.vocabularySize), 0.0f);
    for (int token = english.firstTimestamp; token < english.vocabularySize; ++token) {
        logits[static_cast<std::size_t>(token)] = -30.0f;
    }
    return logits;
}

TEST(WhisperLogitFilter, ControlTokensAreNeverSampledAndTimestampsOnlyWhenWanted)
{
    for (const bool withoutTimestamps : {false, true}) {
        SCOPED_TRACE(withoutTimestamps);
        std::vector<float> logits = quietTimestamps();
        const std::vector<int> sampled {timestamp(0), hello};
        WhisperLogitFilter(english, withoutTimestamps)
            .apply(logits, withoutTimestamps ? std::vector<int> {hello} : sampled);
        for (int token = english.startOfTranscript; token < english.firstTimestamp; ++token) {
            EXPECT_FALSE(allowed(logits, token)) << token;
        }
        EXPECT_TRUE(allowed(logits, hello));
        EXPECT_TRUE(allowed(logits, english.endOfText));
        EXPECT_EQ(allowed(logits, timestamp(10)), !withoutTimestamps);
    }
    std::vector<float> tooShort(100, 0.0f);
    EXPECT_THROW(WhisperLogitFilter(english, false).apply(tooShort, {}), std::invalid_argument);
}

struct TimestampCase {
    const char* name;
    std::vector<int> sampled;
    std::vector<int> allowedTokens;
    std::vector<int> excludedTokens;
};

TEST(WhisperLogitFilter, TimestampsOpenTheWindowComeInPairsAndNeverGoBack)
{
    const int eot = english.endOfText;
    const std::vector<TimestampCase> cases {
        {"a window opens with a timestamp", {}, {timestamp(0), timestamp(1500)}, {hello, eot}},
        {"text goes on or closes its segment later", {timestamp(0), hello}, {hello, eot, timestamp(1)}, {timestamp(0)}},
        {"a segment's end is followed by a start or the end",
         {timestamp(0), hello, timestamp(50)},
         {eot, timestamp(50), timestamp(51)},
         {hello, timestamp(49)}},
        {"a pair is followed by text",
         {timestamp(0), hello, timestamp(50), timestamp(50)},
         {hello, eot},
         {timestamp(50), timestamp(60)}},
        {"two timestamps at the start are a pair", {timestamp(0), timestamp(3)}, {hello}, {timestamp(3), timestamp(9)}},
        {"later text cannot go back in time",
         {timestamp(0), hello, timestamp(50), timestamp(50), hello},
         {timestamp(51), eot},
         {timestamp(50), timestamp(10)}},
    };
    for (const TimestampCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> logits = quietTimestamps();
        WhisperLogitFilter(english, false).apply(logits, c.sampled);
        for (const int token : c.allowedTokens) {
            EXPECT_TRUE(allowed(logits, token)) << token;
        }
        for (const int token : c.excludedTokens) {
            EXPECT_FALSE(allowed(logits, token)) << token;
        }
    }
}

// 1500 timestamps at 0 weigh log(1500) ≈ 7.3 together: more than text at 5, less than at 10.
TEST(WhisperLogitFilter, ForcesATimestampWhenTimestampsTogetherOutweighAnyText)
{
    for (const auto& [textLogit, forced] : std::vector<std::pair<float, bool>> {{5.0f, true}, {10.0f, false}}) {
        SCOPED_TRACE(textLogit);
        std::vector<float> logits = logitsWith(english.vocabularySize, {{hello, textLogit}}, -30.0f);
        for (int token = english.firstTimestamp; token < english.vocabularySize; ++token) {
            logits[static_cast<std::size_t>(token)] = 0.0f;
        }
        WhisperLogitFilter(english, false).apply(logits, std::vector<int> {timestamp(0), hello});
        EXPECT_EQ(allowed(logits, hello), !forced);
        EXPECT_EQ(allowed(logits, english.endOfText), !forced);
        EXPECT_TRUE(allowed(logits, timestamp(20)));
    }
}

} // namespace
