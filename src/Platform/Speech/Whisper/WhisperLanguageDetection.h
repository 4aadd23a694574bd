#pragma once

#include "Platform/Speech/Whisper/WhisperLogitSource.h"
#include "Platform/Speech/WhisperSpecialTokens.h"

#include <string>

namespace Speech {

// The spoken language as a multilingual model hears it: one decoder step on start of
// transcript, then the likeliest of the language tokens.
struct WhisperLanguageDetection {
    int token = 0;
    std::string code;
    float probability = 0.0f; // among the languages

    // The source is rewound first. Throws std::logic_error for an English-only model.
    static WhisperLanguageDetection detect(WhisperLogitSource& logits, const WhisperSpecialTokens& specialTokens);
};

} // namespace Speech
