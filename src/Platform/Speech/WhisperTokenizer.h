#pragma once

#include "Platform/Speech/BytePairEncoder.h"
#include "Platform/Speech/WhisperSpecialTokens.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Speech {

// Whisper's text tokenizer: GPT-2 pre-tokenisation, then exact rank-ordered byte-pair merges
// over the vocabulary stored in the model file.
class WhisperTokenizer {
public:
    // storedTokens: the model file's vocabulary, in rank order; vocabularySize: its n_vocab.
    // Throws SpeechModelError (badVocabulary) when they do not form a Whisper vocabulary.
    WhisperTokenizer(std::vector<std::string> storedTokens, int vocabularySize);

    std::vector<int> encode(std::string_view text) const;

    // The bytes of the text tokens, joined; special and timestamp tokens add nothing. Throws
    // std::out_of_range for an id outside the vocabulary.
    std::string decode(std::span<const int> ids) const;
    std::string_view tokenBytes(int id) const;

    const WhisperSpecialTokens& specialTokens() const { return specialTokens_; }

private:
    WhisperSpecialTokens specialTokens_;
    // Holds the text tokens too, a token's rank being its id.
    BytePairEncoder encoder_;
};

} // namespace Speech
