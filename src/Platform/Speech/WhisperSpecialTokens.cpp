#include "Platform/Speech/WhisperSpecialTokens.h"

namespace Speech {

namespace {

constexpr int englishVocabularySize = 51864;
constexpr int multilingualVocabularySize = 51865; // 99 languages
constexpr int largeV3VocabularySize = 51866; // 100 languages
constexpr int englishLanguageSlots = 99;
constexpr int firstEnglishSpecial = 50256;

} // namespace

std::optional<WhisperSpecialTokens> WhisperSpecialTokens::forVocabularySize(int vocabularySize)
{
    if (vocabularySize != englishVocabularySize && vocabularySize != multilingualVocabularySize
        && vocabularySize != largeV3VocabularySize) {
        return std::nullopt;
    }
    const bool multilingual = vocabularySize != englishVocabularySize;
    WhisperSpecialTokens tokens {};
    tokens.vocabularySize = vocabularySize;
    tokens.multilingual = multilingual;
    tokens.endOfText = firstEnglishSpecial + (multilingual ? 1 : 0);
    tokens.startOfTranscript = tokens.endOfText + 1;
    tokens.firstLanguage = tokens.startOfTranscript + 1;
    tokens.languageCount =
        multilingual ? vocabularySize - multilingualVocabularySize + englishLanguageSlots : englishLanguageSlots;
    tokens.translate = tokens.firstLanguage + tokens.languageCount;
    tokens.transcribe = tokens.translate + 1;
    tokens.startOfLm = tokens.transcribe + 1;
    tokens.startOfPrevious = tokens.startOfLm + 1;
    tokens.noSpeech = tokens.startOfPrevious + 1;
    tokens.noTimestamps = tokens.noSpeech + 1;
    tokens.firstTimestamp = tokens.noTimestamps + 1;
    return tokens;
}

} // namespace Speech
