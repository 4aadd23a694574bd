#include "Services/Transcription/SpeechCoverage.h"

#include <cmath>
#include <gtest/gtest.h>

using SpeechCoverage::Interval;
using SpeechCoverage::TimedText;

namespace {

// A recording of the given length in 0.1 s frames with the given frames voiced.
std::vector<bool> frames(std::size_t count, std::initializer_list<std::pair<std::size_t, std::size_t>> voicedRanges)
{
    std::vector<bool> flags(count, false);
    for (const auto& [first, last] : voicedRanges) {
        for (std::size_t index = first; index <= last; ++index) {
            flags[index] = true;
        }
    }
    return flags;
}

void expectSpans(const std::vector<Interval>& actual, const std::vector<Interval>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(actual[index].start, expected[index].start, 1e-9) << what << ", span " << index;
        EXPECT_NEAR(actual[index].end, expected[index].end, 1e-9) << what << ", span " << index;
    }
}

}

TEST(SpeechCoverage, FrameLevelsAreTheRootMeanSquareOfTenthsOfASecond)
{
    EXPECT_TRUE(SpeechCoverage::frameLevels({}, 16000).empty());

    const std::vector<float> loud(3250, 0.5f);
    const std::vector<float> levels = SpeechCoverage::frameLevels(loud, 16000);
    ASSERT_EQ(levels.size(), 3u) << "two frames of 1600 samples and a short last one";
    for (const float level : levels) {
        EXPECT_FLOAT_EQ(level, 0.5f);
    }

    const std::vector<float> samples = {3, 4, 0, 0, 1};
    EXPECT_EQ(SpeechCoverage::frameLevels(samples, 20), (std::vector<float> {std::sqrt(12.5f), 0, 1}));
    EXPECT_EQ(SpeechCoverage::frameLevels(std::vector<float> {-2, 3}, 5), (std::vector<float> {2, 3}))
        << "a rate below 20 per second gives one sample per frame";
}

TEST(SpeechCoverage, AFrameIsVoicedAboveThreeTimesTheNoiseFloorAndTheQuietestVoice)
{
    struct Case {
        const char* what;
        std::vector<float> levels;
        std::vector<bool> expected;
    };
    const std::vector<Case> cases = {
        {"no levels", {}, {}},
        {"nothing above 0.012, whatever the floor", {0, 0, 0, 0, 0.012f}, {false, false, false, false, false}},
        {"steady loud noise", {0.5f, 0.5f, 0.6f, 0.5f, 0.5f}, {false, false, false, false, false}},
        {"three times the floor is not above it",
         {0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.1875f, 0.19f},
         {false, false, false, false, false, false, false, false, false, true}},
        {"the floor is the level at a fifth of the sorted count",
         {0.2f, 0.001f, 0.05f, 0.1f, 0.3f},
         {true, false, false, false, true}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(SpeechCoverage::voiced(testCase.levels), testCase.expected) << testCase.what;
    }
}

TEST(SpeechCoverage, MissingSpansAreLongUncoveredVoicedStretchesWidenedWithinTheRecording)
{
    struct Case {
        const char* what;
        std::vector<bool> voiced;
        double duration;
        std::vector<Interval> covered;
        std::vector<Interval> expected;
    };
    const std::vector<Case> cases = {
        {"an empty recording", {}, 0, {}, {}},
        {"nine voiced frames are too short", frames(100, {{20, 28}}), 10, {}, {}},
        {"ten voiced frames make a span", frames(100, {{20, 29}}), 10, {}, {{1.6, 3.4}}},
        {"kept inside the start of the recording", frames(20, {{0, 9}}), 2, {}, {{0, 1.4}}},
        {"kept inside its end", frames(12, {{2, 11}}), 1.2, {}, {{0, 1.2}}},
        {"frames within 0.6 s of a segment are covered", frames(100, {{20, 34}}), 10, {{0, 2}}, {}},
        {"the uncovered rest of them", frames(100, {{20, 35}}), 10, {{0, 2}}, {{2.2, 4.0}}},
        {"a segment given end first", frames(100, {{20, 35}}), 10, {{2, 0}}, {{2.2, 4.0}}},
        {"a pause of 1.4 s keeps one stretch", frames(100, {{10, 19}, {33, 42}}), 10, {}, {{0.6, 4.7}}},
        {"a pause of 1.6 s starts another", frames(100, {{10, 19}, {35, 44}}), 10, {}, {{0.6, 2.4}, {3.1, 4.9}}},
        {"a segment between them splits them, never reached into",
         frames(100, {{10, 19}, {33, 42}}),
         10,
         {{2.6, 2.7}},
         {{0.6, 2.4}, {2.9, 4.7}}},
        {"the four earliest of six",
         frames(200, {{0, 9}, {30, 39}, {60, 69}, {90, 99}, {120, 129}, {150, 159}}),
         20,
         {},
         {{0, 1.4}, {2.6, 4.4}, {5.6, 7.4}, {8.6, 10.4}}},
    };
    for (const Case& testCase : cases) {
        expectSpans(SpeechCoverage::missingSpans(testCase.voiced, testCase.duration, testCase.covered),
                    testCase.expected, testCase.what);
    }
}

TEST(SpeechCoverage, LevelsFlagsAndSpansWorkTogetherOnARecording)
{
    // Three seconds at 16000 per second: quiet hiss, then 1.5 s of a loud tone, then hiss again.
    std::vector<float> samples(48000, 0.001f);
    for (std::size_t index = 8000; index < 32000; ++index) {
        samples[index] = (index % 2 == 0) ? 0.3f : -0.3f;
    }
    const std::vector<bool> flags = SpeechCoverage::voiced(SpeechCoverage::frameLevels(samples, 16000));

    expectSpans(SpeechCoverage::missingSpans(flags, 3.0, {}), {{0.1, 2.4}}, "nothing recognised");
    EXPECT_TRUE(SpeechCoverage::missingSpans(flags, 3.0, {{0.5, 2.0}}).empty()) << "all of it recognised";
}

TEST(SpeechCoverage, MergePlacesSecondPassTextsByTime)
{
    struct Case {
        const char* what;
        std::vector<TimedText> first;
        std::vector<TimedText> second;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"between two", {{0, "Hello"}, {5, "world"}}, {{2, "there"}}, "Hello there world"},
        {"only spaces disappear", {{0, "Hello"}}, {{2, "   "}}, "Hello"},
        {"nothing at all", {}, {}, ""},
        {"after a first-pass text with the same start", {{1, "a"}, {3, "c"}}, {{1, "b"}}, "a b c"},
        {"second pass sorted by start", {{0, "a"}}, {{3, "y"}, {2, "x"}}, "a x y"},
        {"equal starts keep their order", {}, {{2, "one"}, {2, "two"}}, "one two"},
        {"trimmed of line breaks", {{0, "\n hi \t"}}, {{1, " there\n"}}, "hi there"},
        {"empty first-pass texts dropped too", {{0, ""}, {1, "kept"}}, {}, "kept"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(SpeechCoverage::merge(testCase.first, testCase.second), testCase.expected) << testCase.what;
    }
}
