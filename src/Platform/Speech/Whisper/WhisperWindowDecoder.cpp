#include "Platform/Speech/Whisper/WhisperWindowDecoder.h"

#include "Platform/Speech/LogitScans.h"
#include "Platform/Speech/Softmax.h"
#include "Platform/Speech/Whisper/CompressionRatio.h"

#include <algorithm>
#include <utility>

namespace Speech {

WhisperWindowDecoder::WhisperWindowDecoder(const WhisperSpecialTokens& specialTokens, WhisperDecodingOptions options,
                                           TextOfTokens textOf)
    : specialTokens_(specialTokens)
    , options_(std::move(options))
    , textOf_(std::move(textOf))
    , filter_(specialTokens, options_.withoutTimestamps)
    , sampler_(options_.topK)
{
}

WhisperWindowDecoding WhisperWindowDecoder::decode(WhisperLogitSource& logits, const WhisperPromptSequence& prompt,
                                                   std::mt19937_64& generator) const
{
    WhisperWindowDecoding decoding;
    for (int attempt = 0; attempt <= std::max(0, options_.temperatureFallbackCount); ++attempt) {
        const float temperature =
            options_.temperature + static_cast<float>(attempt) * options_.temperatureIncrementOnFallback;
        decoding = decodeAt(temperature, logits, prompt, generator);
        if (!needsFallback(decoding)) {
            break;
        }
    }
    return decoding;
}

WhisperWindowDecoding WhisperWindowDecoder::decodeAt(float temperature, WhisperLogitSource& logits,
                                                     const WhisperPromptSequence& prompt,
                                                     std::mt19937_64& generator) const
{
    WhisperWindowDecoding decoding;
    decoding.temperature = temperature;
    const std::span<const int> tokens(prompt.tokens);
    const std::size_t split = prompt.startOfTranscriptIndex + 1;

    logits.rewind();
    std::vector<float> current = logits.advance(tokens.first(split));
    {
        std::vector<float> probabilities = current;
        softmax(probabilities);
        decoding.noSpeechProbability = probabilities[static_cast<std::size_t>(specialTokens_.noSpeech)];
    }
    if (split < tokens.size()) {
        current = logits.advance(tokens.subspan(split));
    }

    const std::size_t room = logits.contextLength() - std::min(logits.contextLength(), tokens.size());
    const std::size_t sampleLimit = std::min(static_cast<std::size_t>(std::max(0, options_.sampleLength)), room);
    double sum = 0.0;
    for (std::size_t step = 0; step < sampleLimit; ++step) {
        filter_.apply(current, decoding.tokens);
        const int token = sampler_.choose(current, temperature, generator);
        const auto logProb = static_cast<float>(current[static_cast<std::size_t>(token)] - logSumExp(current));
        if (step == 0) {
            decoding.firstTokenLogProb = logProb;
        }
        sum += logProb;
        if (token == specialTokens_.endOfText) {
            break;
        }
        decoding.tokens.push_back(token);
        decoding.tokenLogProbs.push_back(logProb);
        if (step + 1 < sampleLimit) {
            current = logits.advance(std::span<const int>(&decoding.tokens.back(), 1));
        }
    }
    decoding.averageLogProb = sum / static_cast<double>(decoding.tokens.size() + 1);

    std::vector<int> text;
    std::copy_if(decoding.tokens.begin(), decoding.tokens.end(), std::back_inserter(text),
                 [this](int token) { return token < specialTokens_.endOfText; });
    decoding.compressionRatio = compressionRatio(textOf_(text));
    return decoding;
}

bool WhisperWindowDecoder::needsFallback(const WhisperWindowDecoding& decoding) const
{
    if (isSilent(decoding)) {
        return false;
    }
    return decoding.compressionRatio > options_.compressionRatioThreshold
        || decoding.averageLogProb < options_.logProbThreshold
        || decoding.firstTokenLogProb < options_.firstTokenLogProbThreshold;
}

bool WhisperWindowDecoder::isSilent(const WhisperWindowDecoding& decoding) const
{
    return decoding.noSpeechProbability > options_.noSpeechThreshold
        && decoding.averageLogProb < options_.logProbThreshold;
}

} // namespace Speech
