#pragma once

#include "Platform/Speech/IdleBuffers.h"
#include "Platform/Speech/Whisper/WhisperAttention.h"
#include "Platform/Speech/Whisper/WhisperDecoderState.h"
#include "Platform/Speech/Whisper/WhisperMlp.h"
#include "Platform/Speech/Whisper/WhisperNorm.h"

#include <memory>
#include <span>
#include <vector>

namespace Speech {

// Whisper's text decoder: token and positional embeddings, pre-normalised layers of causal
// self-attention (over a key/value cache), cross-attention to the encoded audio and a
// feed-forward part, then the final normalisation and the logits through the token embedding.
class WhisperDecoder {
public:
    explicit WhisperDecoder(const WhisperModelFile& file);

    std::size_t contextLength() const { return contextLength_; }
    std::size_t vocabularySize() const { return vocabularySize_; }

    // A state for one window of encoded audio, [positions, audio width].
    WhisperDecoderState start(ConstMatrixView encodedAudio) const;
    // The same, in the buffers of a state an earlier window gave back when there is one: a
    // window's keys and values and its caches take tens of megabytes, whose pages would otherwise
    // be faulted in again for every window, at several times the cost of computing them.
    std::unique_ptr<WhisperDecoderState> startReusing(ConstMatrixView encodedAudio) const;
    // Keeps a state its window is done with for the next startReusing.
    void giveBack(std::unique_ptr<WhisperDecoderState> state) const;

    // Feeds `tokens` after those the state holds and answers the logits over the vocabulary at
    // the last of them. Throws std::out_of_range for an id outside the vocabulary or when the
    // tokens would not fit in the text context; the state is then unchanged.
    std::vector<float> advance(WhisperDecoderState& state, std::span<const int> tokens) const;

private:
    struct Layer {
        WhisperNorm selfAttentionNorm;
        WhisperAttention selfAttention;
        WhisperNorm crossAttentionNorm;
        WhisperAttention crossAttention;
        WhisperNorm mlpNorm;
        WhisperMlp mlp;
    };

    void startIn(ConstMatrixView encodedAudio, WhisperDecoderState& state) const;
    void embed(std::span<const int> tokens, std::size_t firstPosition, MatrixView x) const;

    const GgmlTensor* tokenEmbedding_;
    Matrix positionalEmbedding_;
    std::vector<Layer> layers_;
    WhisperNorm finalNorm_;
    std::size_t contextLength_;
    std::size_t vocabularySize_;
    std::size_t width_;
    mutable IdleBuffers<WhisperDecoderState> idleStates_;
};

} // namespace Speech
