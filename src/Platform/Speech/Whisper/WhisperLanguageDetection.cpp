#include "Platform/Speech/Whisper/WhisperLanguageDetection.h"

#include "Platform/Speech/Softmax.h"
#include "Platform/Speech/Whisper/WhisperLanguages.h"

#include <algorithm>
#include <stdexcept>

namespace Speech {

WhisperLanguageDetection WhisperLanguageDetection::detect(WhisperLogitSource& logits,
                                                          const WhisperSpecialTokens& specialTokens)
{
    if (!specialTokens.multilingual) {
        throw std::logic_error("An English-only model has no languages to detect");
    }
    logits.rewind();
    const int start = specialTokens.startOfTranscript;
    const std::vector<float> all = logits.advance(std::span<const int>(&start, 1));
    const auto first = all.begin() + specialTokens.firstLanguage;
    std::vector<float> languages(first, first + std::min(specialTokens.languageCount, WhisperLanguages::count));
    softmax(languages);
    const auto best = std::max_element(languages.begin(), languages.end());
    const auto index = static_cast<int>(best - languages.begin());
    return {specialTokens.firstLanguage + index, WhisperLanguages::codeAt(index), *best};
}

} // namespace Speech
