#pragma once

#include "Platform/Speech/Attention.h"
#include "Platform/Speech/Whisper/WhisperLinear.h"

namespace Speech {

// The multi-head attention of a Whisper layer: self-attention in the encoder and decoder,
// cross-attention from the decoder to the encoded audio. Keys and values are projected apart from
// the queries, so the decoder can keep them: its own in a cache that grows a token at a time, the
// audio's once per window.
class WhisperAttention {
public:
    WhisperAttention(const WhisperModelFile& file, const std::string& prefix, int headCount);

    // Writes the keys and values of `source` rows into `keys` and `values`, which have as many rows.
    void projectKeysAndValues(ConstMatrixView source, MatrixView keys, MatrixView values) const;

    // The attention output of `input`, already through the output projection.
    Matrix attend(ConstMatrixView input, ConstMatrixView keys, ConstMatrixView values, AttentionMask mask) const;
    // The same over keys and values kept in half precision (the audio's, in the decoder).
    Matrix attend(ConstMatrixView input, const HalfMatrix& keys, const HalfMatrix& values) const;

    // Self-attention without a cache: the encoder's use.
    Matrix attendToItself(ConstMatrixView input) const;

private:
    template <typename KeysAndValues>
    Matrix attendTo(ConstMatrixView input, const KeysAndValues& keys, const KeysAndValues& values,
                    AttentionMask mask) const;

    WhisperLinear query_;
    WhisperLinear key_;
    WhisperLinear value_;
    WhisperLinear out_;
    std::size_t headCount_;
};

} // namespace Speech
