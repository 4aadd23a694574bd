#include "Platform/Speech/Whisper/EnglishTokens.h"
#include "Platform/Speech/Whisper/WhisperPromptSequence.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace Speech;

namespace {

const WhisperSpecialTokens multilingual = *WhisperSpecialTokens::forVocabularySize(51865);
constexpr int norwegian = 50259 + 29;

struct SequenceCase {
    const char* name;
    const WhisperSpecialTokens& special;
    std::optional<int> language;
    WhisperTask task;
    bool withoutTimestamps;
    std::vector<int> expected;
};

TEST(WhisperPromptSequence, EnglishOnlyModelsGetNoLanguageOrTask)
{
    const std::vector<SequenceCase> cases {
        {"English", english, std::nullopt, WhisperTask::transcribe, false, {50257}},
        {"English without timestamps", english, std::nullopt, WhisperTask::transcribe, true, {50257, 50362}},
        {"English ignores a language", english, norwegian, WhisperTask::transcribe, false, {50257}},
        {"multilingual, Norwegian", multilingual, norwegian, WhisperTask::transcribe, false, {50258, norwegian, 50359}},
        {"multilingual, translating",
         multilingual,
         norwegian,
         WhisperTask::translate,
         true,
         {50258, norwegian, 50358, 50363}},
        {"multilingual, language unknown", multilingual, std::nullopt, WhisperTask::transcribe, false, {50258, 50359}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WhisperPromptSequence sequence =
            WhisperPromptSequence::make(c.special, {}, c.language, c.task, c.withoutTimestamps, 448);
        EXPECT_EQ(sequence.tokens, c.expected);
        EXPECT_EQ(sequence.startOfTranscriptIndex, 0u);
    }
}

TEST(WhisperPromptSequence, PreviousTextKeepsItsLastTokensBehindItsMarker)
{
    std::vector<int> previous(300);
    std::iota(previous.begin(), previous.end(), 1000);
    const WhisperPromptSequence sequence =
        WhisperPromptSequence::make(english, previous, std::nullopt, WhisperTask::transcribe, false, 448);
    ASSERT_EQ(sequence.tokens.size(), 1u + 223u + 1u);
    EXPECT_EQ(sequence.tokens.front(), english.startOfPrevious);
    EXPECT_EQ(sequence.tokens[1], 1000 + 300 - 223);
    EXPECT_EQ(sequence.tokens[223], 1299);
    EXPECT_EQ(sequence.startOfTranscriptIndex, 224u);
    EXPECT_EQ(sequence.tokens.back(), english.startOfTranscript);
}

TEST(WhisperPromptSequence, PreviousTextDropsControlTokensAndIdsOutsideTheVocabulary)
{
    const std::vector<int> previous {
        -1,    15496, english.startOfTranscript, english.noTimestamps, english.endOfText, english.firstTimestamp + 10,
        51864, 995};
    const WhisperPromptSequence sequence =
        WhisperPromptSequence::make(english, previous, std::nullopt, WhisperTask::transcribe, false, 448);
    EXPECT_EQ(sequence.tokens,
              (std::vector<int> {english.startOfPrevious, 15496, english.firstTimestamp + 10, 995,
                                 english.startOfTranscript}));

    const std::vector<int> onlyControl {english.startOfTranscript};
    EXPECT_EQ(
        WhisperPromptSequence::make(english, onlyControl, std::nullopt, WhisperTask::transcribe, false, 448).tokens,
        (std::vector<int> {english.startOfTranscript}));
}

} // namespace
