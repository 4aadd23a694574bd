#pragma once

#include "Platform/Speech/Whisper/WhisperDecodingOptions.h"
#include "Platform/Speech/Whisper/WhisperLogitFilter.h"
#include "Platform/Speech/Whisper/WhisperLogitSource.h"
#include "Platform/Speech/Whisper/WhisperPromptSequence.h"
#include "Platform/Speech/Whisper/WhisperTokenSampler.h"
#include "Platform/Speech/Whisper/WhisperWindowDecoding.h"

#include <functional>
#include <random>
#include <string>

namespace Speech {

// Decodes one window of audio into tokens. The first attempt runs at the options' temperature;
// while the text is too repetitive (compression ratio), too unlikely on average or from its
// first token, it is decoded again at the next higher temperature, up to the fallback count.
// A window the model judges silent is not retried.
class WhisperWindowDecoder {
public:
    using TextOfTokens = std::function<std::string(std::span<const int>)>;

    WhisperWindowDecoder(const WhisperSpecialTokens& specialTokens, WhisperDecodingOptions options,
                         TextOfTokens textOf);

    WhisperWindowDecoding decode(WhisperLogitSource& logits, const WhisperPromptSequence& prompt,
                                 std::mt19937_64& generator) const;

    // One attempt at one temperature.
    WhisperWindowDecoding decodeAt(float temperature, WhisperLogitSource& logits, const WhisperPromptSequence& prompt,
                                   std::mt19937_64& generator) const;

    bool needsFallback(const WhisperWindowDecoding& decoding) const;
    // Likely no speech, and nothing said with confidence: the window gives no text.
    bool isSilent(const WhisperWindowDecoding& decoding) const;

private:
    WhisperSpecialTokens specialTokens_;
    WhisperDecodingOptions options_;
    TextOfTokens textOf_;
    WhisperLogitFilter filter_;
    WhisperTokenSampler sampler_;
};

} // namespace Speech
