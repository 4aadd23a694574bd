#include "Platform/Speech/Whisper/ScriptedLogits.h"
#include "Platform/Speech/Whisper/WhisperLanguageDetection.h"
#include "Platform/Speech/Whisper/WhisperLanguages.h"

#include <gtest/gtest.h>

using namespace Speech;

namespace {

TEST(WhisperLanguages, CodesFollowTheLanguageTokensAndBokmalIsNorwegian)
{
    EXPECT_EQ(WhisperLanguages::indexOf("en"), 0);
    EXPECT_EQ(WhisperLanguages::indexOf("no"), 29);
    EXPECT_EQ(WhisperLanguages::indexOf("nb"), 29);
    EXPECT_EQ(WhisperLanguages::indexOf("nn"), 83);
    EXPECT_EQ(WhisperLanguages::indexOf("yue"), 99);
    EXPECT_EQ(WhisperLanguages::indexOf("xx"), std::nullopt);
    EXPECT_EQ(WhisperLanguages::indexOf(""), std::nullopt);
    EXPECT_EQ(WhisperLanguages::codeAt(29), "no");
    EXPECT_THROW(WhisperLanguages::codeAt(100), std::out_of_range);
}

TEST(WhisperLanguageDetection, TakesTheLikeliestLanguageAfterStartOfTranscript)
{
    const WhisperSpecialTokens special = *WhisperSpecialTokens::forVocabularySize(51865);
    const int norwegian = special.firstLanguage + 29;
    // Text and control tokens louder than any language must not count.
    ScriptedLogits logits([&](const std::vector<int>&) {
        return logitsWith(
            special.vocabularySize,
            {{norwegian, 8.0f}, {special.firstLanguage, 3.0f}, {15496, 50.0f}, {special.transcribe, 40.0f}});
    });
    logits.advance(std::vector<int> {1, 2, 3});
    const WhisperLanguageDetection detected = WhisperLanguageDetection::detect(logits, special);
    EXPECT_EQ(detected.code, "no");
    EXPECT_EQ(detected.token, norwegian);
    EXPECT_GT(detected.probability, 0.5f);
    EXPECT_EQ(logits.fed(), std::vector<int> {special.startOfTranscript});

    const WhisperSpecialTokens english = *WhisperSpecialTokens::forVocabularySize(51864);
    EXPECT_THROW(WhisperLanguageDetection::detect(logits, english), std::logic_error);
}

// The 100th language exists only in the large-v3 vocabulary.
TEST(WhisperLanguageDetection, ConsidersOnlyTheModelsOwnLanguages)
{
    for (const int size : {51865, 51866}) {
        const WhisperSpecialTokens special = *WhisperSpecialTokens::forVocabularySize(size);
        ScriptedLogits logits([&](const std::vector<int>&) {
            return logitsWith(special.vocabularySize,
                              {{special.firstLanguage + 99, 9.0f}, {special.firstLanguage, 1.0f}});
        });
        EXPECT_EQ(WhisperLanguageDetection::detect(logits, special).code, size == 51866 ? "yue" : "en");
    }
}

} // namespace
