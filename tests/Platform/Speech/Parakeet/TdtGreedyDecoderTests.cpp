#include "Platform/Speech/Parakeet/SentencePieceText.h"
#include "Platform/Speech/Parakeet/TdtGreedyDecoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace Speech;

namespace {

// Vocabulary of three tokens (0, 1, 2), blank 3, durations [0, 1, 2, 3, 4].
const TdtDecodingRules rules {3, {0, 1, 2, 3, 4}, 10};

struct ScriptedStep {
    int token;
    int durationIndex;
};

// Joint outputs from a script: each call takes the next step, with a clear winner (logit 5) for the
// scripted token and duration index and 0 elsewhere; calls past the script give a blank of 4.
class ScriptedSteps : public TransducerSteps {
public:
    explicit ScriptedSteps(std::vector<ScriptedStep> script)
        : script_(std::move(script))
    {
    }

    std::span<const float> jointLogits(std::size_t frame) override
    {
        frames.push_back(frame);
        const ScriptedStep step = calls_ < script_.size() ? script_[calls_] : ScriptedStep {3, 4};
        ++calls_;
        logits_.assign(4 + 5, 0.0f);
        logits_[static_cast<std::size_t>(step.token)] = 5.0f;
        logits_[4 + static_cast<std::size_t>(step.durationIndex)] = 5.0f;
        return logits_;
    }

    void advancePrediction(int token) override { fed.push_back(token); }

    std::vector<std::size_t> frames;
    std::vector<int> fed;

private:
    std::vector<ScriptedStep> script_;
    std::size_t calls_ = 0;
    std::vector<float> logits_;
};

TEST(TdtGreedyDecoder, TokensSpanTheirDurationAndBlanksAdvance)
{
    ScriptedSteps steps({{1, 2}, {3, 1}, {2, 0}, {0, 3}});
    const std::vector<TdtEmission> emissions = decodeTdtGreedy(10, rules, steps);

    // Token 1 at frame 0 for 2 frames; blank at 2 moves 1; token 2 at 3 with duration 0 stays;
    // token 0 at 3 for 3 frames; then blanks of 4 from frame 6.
    ASSERT_EQ(emissions.size(), 3u);
    EXPECT_EQ(emissions[0].tokenId, 1);
    EXPECT_EQ(emissions[0].startFrame, 0u);
    EXPECT_EQ(emissions[0].endFrame, 2u);
    EXPECT_EQ(emissions[1].tokenId, 2);
    EXPECT_EQ(emissions[1].startFrame, 3u);
    EXPECT_EQ(emissions[1].endFrame, 3u);
    EXPECT_EQ(emissions[2].tokenId, 0);
    EXPECT_EQ(emissions[2].startFrame, 3u);
    EXPECT_EQ(emissions[2].endFrame, 6u);
    EXPECT_EQ(steps.frames, (std::vector<std::size_t> {0, 2, 3, 3, 6}));
    EXPECT_EQ(steps.fed, (std::vector<int> {1, 2, 0}));
}

TEST(TdtGreedyDecoder, BlankWithDurationZeroStillMovesOneFrame)
{
    ScriptedSteps steps({{3, 0}, {3, 0}, {1, 1}});
    const std::vector<TdtEmission> emissions = decodeTdtGreedy(3, rules, steps);
    EXPECT_EQ(steps.frames, (std::vector<std::size_t> {0, 1, 2}));
    ASSERT_EQ(emissions.size(), 1u);
    EXPECT_EQ(emissions[0].startFrame, 2u);
    EXPECT_TRUE(steps.fed == std::vector<int> {1}) << "blanks are never fed to the prediction network";
}

TEST(TdtGreedyDecoder, TheSymbolCapMovesOnAfterTenTokensOnOneFrame)
{
    ScriptedSteps steps(std::vector<ScriptedStep>(20, {2, 0}));
    const std::vector<TdtEmission> emissions = decodeTdtGreedy(2, rules, steps);

    // Ten emissions at frame 0, then the cap moves to frame 1, where the count starts again.
    ASSERT_EQ(emissions.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(emissions[i].startFrame, 0u);
    }
    for (std::size_t i = 10; i < 20; ++i) {
        EXPECT_EQ(emissions[i].startFrame, 1u);
    }
    EXPECT_EQ(steps.frames.size(), 20u);
}

TEST(TdtGreedyDecoder, TheCapCountsOnlyTokensThatStayOnTheFrame)
{
    TdtDecodingRules capTwo = rules;
    capTwo.maxSymbolsPerFrame = 2;
    // A token that moves on resets the count, and so does a blank.
    ScriptedSteps steps({{1, 0}, {1, 1}, {1, 0}, {3, 0}, {1, 0}, {1, 0}});
    decodeTdtGreedy(4, capTwo, steps);
    EXPECT_EQ(steps.frames, (std::vector<std::size_t> {0, 0, 1, 1, 2, 2, 3}));
}

TEST(TdtGreedyDecoder, ConfidenceIsTheSoftmaxOverTheTokenLogitsOnly)
{
    class Fixed : public TransducerSteps {
    public:
        std::span<const float> jointLogits(std::size_t) override { return logits; }
        void advancePrediction(int) override { }
        // Tokens 0–2 and blank, then durations: token 1 wins, duration 1 (index 1).
        std::vector<float> logits {1.0f, 2.0f, 0.5f, -1.0f, 0.0f, 9.0f, 0.0f, 0.0f, 0.0f};
    } steps;
    const std::vector<TdtEmission> emissions = decodeTdtGreedy(1, rules, steps);
    ASSERT_EQ(emissions.size(), 1u);
    const double sum = std::exp(1.0) + std::exp(2.0) + std::exp(0.5) + std::exp(-1.0);
    EXPECT_NEAR(emissions[0].confidence, std::exp(2.0) / sum, 1e-6);
    EXPECT_EQ(emissions[0].endFrame, 1u);
}

TEST(TdtGreedyDecoder, LogitsOfTheWrongLengthAreRefused)
{
    class Short : public TransducerSteps {
    public:
        std::span<const float> jointLogits(std::size_t) override { return logits; }
        void advancePrediction(int) override { }
        std::vector<float> logits = std::vector<float>(8, 0.0f);
    } steps;
    EXPECT_THROW(decodeTdtGreedy(1, rules, steps), std::invalid_argument);
}

TEST(TdtGreedyDecoder, NoFramesGiveNoTokens)
{
    ScriptedSteps steps({});
    EXPECT_TRUE(decodeTdtGreedy(0, rules, steps).empty());
    EXPECT_TRUE(steps.frames.empty());
}

TEST(SentencePieceText, WordMarksBecomeSpacesWithoutALeadingOne)
{
    const std::map<std::vector<std::string>, std::string> cases {
        {{"\u2581hello", "\u2581wor", "ld", "."}, "hello world."},
        {{"\u2581", "\u2581a"}, " a"},
        {{"ing", "\u2581to"}, "ing to"},
        {{"a\u2581b"}, "a b"},
        {{}, ""},
        {{"\u2581caf\u00e9"}, "caf\u00e9"},
    };
    for (const auto& [pieces, text] : cases) {
        EXPECT_EQ(sentencePieceText(pieces), text);
    }
}

} // namespace
