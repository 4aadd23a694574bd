#pragma once

#include <optional>

namespace Speech {

// The ids of Whisper's special tokens. The model file does not store them: they follow from the
// vocabulary size, which tells the English-only, the 99-language and the 100-language models apart.
struct WhisperSpecialTokens {
    int vocabularySize;
    bool multilingual;
    int endOfText;
    int startOfTranscript;
    int firstLanguage;
    int languageCount; // slots; English-only models have them but never use them
    int translate;
    int transcribe;
    int startOfLm;
    int startOfPrevious;
    int noSpeech;
    int noTimestamps;
    int firstTimestamp; // 0.00 s; each further id adds 0.02 s up to the last id, 30.00 s

    // Nothing for a size no published Whisper model has.
    static std::optional<WhisperSpecialTokens> forVocabularySize(int vocabularySize);

    int lastTimestamp() const { return vocabularySize - 1; }
};

} // namespace Speech
