#include "Platform/Speech/Whisper/EnglishTokens.h"
#include "Platform/Speech/Whisper/ScriptedLogits.h"
#include "Platform/Speech/Whisper/WhisperWindowDecoder.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

// The decoding of one window on scripted logits: what is sampled and scored, when a window is
// decoded again hotter, and when it counts as silent.
namespace {

constexpr int world = 995;
constexpr float sure = 20.0f; // a logit that leaves no doubt among 51864

// Text for the compression ratio: one letter per text token, so repeats compress as they would.
std::string lettersOf(std::span<const int> tokens)
{
    std::string text;
    for (const int token : tokens) {
        text += static_cast<char>('a' + token % 26);
        text += token == hello ? "ello " : " ";
    }
    return text;
}

WhisperWindowDecoder decoder(WhisperDecodingOptions options = {})
{
    return WhisperWindowDecoder(english, std::move(options), lettersOf);
}

const WhisperPromptSequence prompt =
    WhisperPromptSequence::make(english, {}, std::nullopt, WhisperTask::transcribe, false, 448);

// Logits that make the planned token of each step sure; past the plan, the end of text.
ScriptedLogits::Script planned(std::vector<int> plan, std::map<int, float> atStart = {})
{
    return [plan = std::move(plan), atStart = std::move(atStart)](const std::vector<int>& fed) {
        const std::size_t step = fed.size() - prompt.tokens.size();
        std::map<int, float> raised = step == 0 ? atStart : std::map<int, float> {};
        raised.emplace(step < plan.size() ? plan[step] : english.endOfText, sure);
        return logitsWith(english.vocabularySize, raised);
    };
}

TEST(WhisperWindowDecoder, SamplesTokensWithTheirLogProbabilitiesUntilTheEnd)
{
    ScriptedLogits logits(planned({timestamp(0), hello, world, timestamp(50)}));
    std::mt19937_64 generator(1);
    const WhisperWindowDecoding decoding = decoder().decode(logits, prompt, generator);

    EXPECT_EQ(decoding.tokens, (std::vector<int> {timestamp(0), hello, world, timestamp(50)}));
    EXPECT_EQ(logits.fed(), (std::vector<int> {english.startOfTranscript, timestamp(0), hello, world, timestamp(50)}));
    ASSERT_EQ(decoding.tokenLogProbs.size(), 4u);
    for (const float logProb : decoding.tokenLogProbs) {
        EXPECT_NEAR(logProb, 0.0f, 1e-3f);
        EXPECT_LE(logProb, 0.0f);
    }
    EXPECT_NEAR(decoding.averageLogProb, 0.0, 1e-3);
    EXPECT_EQ(decoding.temperature, 0.0f);
    EXPECT_EQ(logits.rewinds(), 1);
    EXPECT_LT(decoding.noSpeechProbability, 1e-3f);
}

// Σ log p over the tokens and the end of text, divided by tokens + 1.
TEST(WhisperWindowDecoder, AveragesLogProbabilitiesOverTheTokensAndTheEnd)
{
    const float lessSure = 12.0f;
    ScriptedLogits logits([](const std::vector<int>& fed) {
        const std::size_t step = fed.size() - 1;
        const int token = step == 0 ? timestamp(0) : step == 1 ? hello : english.endOfText;
        return logitsWith(english.vocabularySize, {{token, step == 1 ? 12.0f : sure}});
    });
    std::mt19937_64 generator(1);
    const WhisperWindowDecoding decoding = decoder().decodeAt(0.0f, logits, prompt, generator);
    // After the opening timestamp only text may follow: besides hello, the other 50256 text
    // tokens and the end stay open at 0.
    const double helloLogProb = lessSure - std::log(std::exp(double(lessSure)) + 50256.0);
    ASSERT_EQ(decoding.tokens.size(), 2u);
    EXPECT_NEAR(decoding.tokenLogProbs[1], helloLogProb, 1e-4);
    EXPECT_NEAR(decoding.averageLogProb, (decoding.tokenLogProbs[0] + helloLogProb + 0.0) / 3.0, 1e-3);
    EXPECT_NEAR(decoding.firstTokenLogProb, decoding.tokenLogProbs[0], 1e-6);
}

struct FallbackCase {
    const char* name;
    ScriptedLogits::Script script;
    int attempts;
    bool silent;
};

std::vector<int> repeated(int token, std::size_t count)
{
    std::vector<int> tokens {timestamp(0)};
    tokens.insert(tokens.end(), count, token);
    return tokens;
}

// Text tokens that do not repeat, so their text does not compress.
std::vector<int> varied(int count)
{
    std::vector<int> tokens {timestamp(0)};
    for (int i = 0; i < count; ++i) {
        tokens.push_back(100 + i);
    }
    return tokens;
}

// Every token equally likely for `steps` steps, then a sure end.
ScriptedLogits::Script flatFor(std::size_t steps, std::map<int, float> atStart = {})
{
    return [steps, atStart = std::move(atStart)](const std::vector<int>& fed) {
        const std::size_t step = fed.size() - prompt.tokens.size();
        if (step >= steps) {
            return logitsWith(english.vocabularySize, {{english.endOfText, sure}});
        }
        return logitsWith(english.vocabularySize, step == 0 ? atStart : std::map<int, float> {});
    };
}

TEST(WhisperWindowDecoder, FallsBackToHigherTemperaturesUntilTheTextPasses)
{
    std::map<int, float> unsureStart;
    for (int step = 0; step < 4; ++step) {
        unsureStart[timestamp(step)] = sure;
    }
    const std::vector<FallbackCase> cases {
        {"confident speech", planned({timestamp(0), hello, world, timestamp(50)}), 1, false},
        {"text repeated until it compresses too well", planned(repeated(hello, 60)), 6, false},
        {"flat logits give a low average log-probability", flatFor(20), 6, false},
        // Four timestamps equally likely: the first token has log p = −log 4 ≈ −1.39, above −1.5;
        // eight make it −2.08, and ten sure tokens after it keep the average above −1.
        {"a first token as unsure as one of four", planned(varied(10), unsureStart), 1, false},
        {"a first token as unsure as one of eight",
         planned(varied(10),
                 {{timestamp(0), sure},
                  {timestamp(1), sure},
                  {timestamp(2), sure},
                  {timestamp(3), sure},
                  {timestamp(4), sure},
                  {timestamp(5), sure},
                  {timestamp(6), sure},
                  {timestamp(7), sure}}),
         6, false},
        {"no speech and nothing said with confidence", flatFor(20, {{english.noSpeech, 30.0f}}), 1, true},
        {"the no-speech token is likely but the text is sure",
         planned({timestamp(0), hello, timestamp(40)}, {{english.noSpeech, 30.0f}}), 1, false},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLogits logits(c.script);
        std::mt19937_64 generator(3);
        const WhisperWindowDecoder windowDecoder = decoder();
        const WhisperWindowDecoding decoding = windowDecoder.decode(logits, prompt, generator);
        EXPECT_EQ(logits.rewinds(), c.attempts);
        EXPECT_NEAR(decoding.temperature, 0.2f * static_cast<float>(c.attempts - 1), 1e-6f);
        EXPECT_EQ(windowDecoder.isSilent(decoding), c.silent);
    }
}

TEST(WhisperWindowDecoder, TheFallbackCountAndIncrementAreTheOptions)
{
    WhisperDecodingOptions options;
    options.temperature = 0.1f;
    options.temperatureIncrementOnFallback = 0.3f;
    options.temperatureFallbackCount = 2;
    ScriptedLogits logits(flatFor(20));
    std::mt19937_64 generator(3);
    const WhisperWindowDecoding decoding = decoder(options).decode(logits, prompt, generator);
    EXPECT_EQ(logits.rewinds(), 3);
    EXPECT_NEAR(decoding.temperature, 0.7f, 1e-6f);
}

TEST(WhisperWindowDecoder, StopsAtTheSampleLengthOrTheEndOfTheContext)
{
    const auto endless = planned(repeated(hello, 1000));
    WhisperDecodingOptions options;
    options.temperatureFallbackCount = 0;
    std::mt19937_64 generator(1);

    ScriptedLogits roomy(endless);
    EXPECT_EQ(decoder(options).decode(roomy, prompt, generator).tokens.size(), 224u);

    ScriptedLogits cramped(endless, 100);
    EXPECT_EQ(decoder(options).decode(cramped, prompt, generator).tokens.size(), 99u);
}

TEST(WhisperWindowDecoder, ASeedRepeatsASampledWindow)
{
    const auto sample = [](std::uint64_t seed) {
        ScriptedLogits logits(flatFor(30));
        std::mt19937_64 generator(seed);
        return decoder().decodeAt(1.0f, logits, prompt, generator).tokens;
    };
    EXPECT_EQ(sample(9), sample(9));
    EXPECT_NE(sample(9), sample(10));
}

// The no-speech probability is read at start of transcript, before the language and task.
TEST(WhisperWindowDecoder, ReadsTheNoSpeechProbabilityAtStartOfTranscript)
{
    const WhisperSpecialTokens multilingual = *WhisperSpecialTokens::forVocabularySize(51865);
    const std::vector<int> previous {hello, world};
    const WhisperPromptSequence withContext = WhisperPromptSequence::make(
        multilingual, previous, multilingual.firstLanguage, WhisperTask::transcribe, false, 448);
    ScriptedLogits logits([&](const std::vector<int>& fed) {
        if (fed.back() == multilingual.startOfTranscript) {
            return logitsWith(multilingual.vocabularySize, {{multilingual.noSpeech, 30.0f}});
        }
        return logitsWith(multilingual.vocabularySize,
                          {{multilingual.endOfText, sure}, {multilingual.firstTimestamp, sure + 5}});
    });
    std::mt19937_64 generator(1);
    const WhisperWindowDecoding decoding =
        WhisperWindowDecoder(multilingual, {}, lettersOf).decodeAt(0.0f, logits, withContext, generator);
    EXPECT_GT(decoding.noSpeechProbability, 0.99f);
    EXPECT_EQ(logits.fed().size(), withContext.tokens.size() + decoding.tokens.size());
}

} // namespace
