#include "Platform/Speech/Whisper/EnglishTokens.h"
#include "Platform/Speech/Whisper/WhisperSegmentation.h"

#include <gtest/gtest.h>

using namespace Speech;

namespace {

constexpr int a = 15496;
constexpr int b = 995;

WhisperWindowDecoding decodingOf(const std::vector<int>& tokens)
{
    WhisperWindowDecoding decoding;
    decoding.tokens = tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        decoding.tokenLogProbs.push_back(-0.1f * static_cast<float>(i));
    }
    return decoding;
}

struct SegmentCase {
    const char* name;
    std::vector<int> tokens;
    std::size_t contentFrames;
    std::vector<std::tuple<float, float, std::size_t>> segments; // start, end, token count
    std::size_t framesConsumed;
};

// The window starts 10 s into the samples; a timestamp step is 0.02 s, two mel frames.
TEST(WhisperSegmentation, CutsAtTimestampPairsAndMovesTheWindowOn)
{
    const std::vector<SegmentCase> cases {
        {"closed segments, the last ending alone",
         {timestamp(0), a, b, timestamp(50), timestamp(50), a, timestamp(100)},
         3000,
         {{10.0f, 11.0f, 4}, {11.0f, 12.0f, 3}},
         3000},
        {"an open segment at the end is decoded again",
         {timestamp(0), a, timestamp(50), timestamp(60), b},
         3000,
         {{10.0f, 11.0f, 3}},
         100},
        {"no timestamps: one segment over the window's audio", {a, b}, 1234, {{10.0f, 22.34f, 2}}, 1234},
        {"one closing timestamp and no pair", {timestamp(0), a, b, timestamp(75)}, 3000, {{10.0f, 11.5f, 4}}, 3000},
        {"a pair at the start only", {timestamp(0), timestamp(0), a}, 3000, {{10.0f, 10.0f, 1}}, 3000},
        {"nothing decoded", {}, 3000, {}, 3000},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WhisperSegmentation segmentation =
            WhisperSegmentation::split(decodingOf(c.tokens), english, 10.0, c.contentFrames);
        ASSERT_EQ(segmentation.segments.size(), c.segments.size());
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_NEAR(segmentation.segments[i].start, std::get<0>(c.segments[i]), 1e-5f) << i;
            EXPECT_NEAR(segmentation.segments[i].end, std::get<1>(c.segments[i]), 1e-5f) << i;
            EXPECT_EQ(segmentation.segments[i].tokens.size(), std::get<2>(c.segments[i])) << i;
        }
        EXPECT_EQ(segmentation.framesConsumed, c.framesConsumed);
    }
}

TEST(WhisperSegmentation, EachPositionKeepsItsTokensLogProbability)
{
    const std::vector<int> tokens {timestamp(0), a, timestamp(50), timestamp(50), b, timestamp(80)};
    const WhisperSegmentation segmentation = WhisperSegmentation::split(decodingOf(tokens), english, 0.0, 3000);
    ASSERT_EQ(segmentation.segments.size(), 2u);
    const WhisperSegment& second = segmentation.segments[1];
    EXPECT_EQ(second.tokens, (std::vector<int> {timestamp(50), b, timestamp(80)}));
    ASSERT_EQ(second.tokenLogProbs.size(), 3u);
    EXPECT_EQ(second.tokenLogProbs[1], (std::map<int, float> {{b, -0.4f}}));
}

} // namespace
