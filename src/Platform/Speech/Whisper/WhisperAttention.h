#pragma once

#include "Platform/Speech/Attention.h"
#include "Platform/Speech/KeyStretchAttention.h"
#include "Platform/Speech/Whisper/WhisperLinear.h"

namespace Speech {

// What one attention call works in, each [input rows, width], kept by the caller across calls.
struct WhisperAttentionScratch {
    MatrixView queries;
    MatrixView mixed;
    Matrix& scores; // self-attention's scores over many positions, see attention()
    Matrix* widenedWeight = nullptr; // see WhisperLinear::apply
    // Where a few rows' cross-attention (a decoder step) keeps its stretches of keys, which it needs.
    KeyStretchAttention* keyStretches = nullptr;
};

// The multi-head attention of a Whisper layer: self-attention in the encoder and decoder,
// cross-attention from the decoder to the encoded audio. Keys and values are projected apart from
// the queries, so the decoder can keep them: its own in a cache that grows a token at a time, the
// audio's once per window.
class WhisperAttention {
public:
    WhisperAttention(const WhisperModelFile& file, const std::string& prefix, int headCount);

    std::size_t headCount() const { return headCount_; }

    // Writes the keys and values of `source` rows into `keys` and `values`, which have as many
    // rows; many rows widen the weights into `widenedWeight` (see WhisperLinear::apply).
    void projectKeysAndValues(ConstMatrixView source, MatrixView keys, MatrixView values,
                              Matrix* widenedWeight = nullptr) const;

    // Adds the self-attention output of `input`, through the output projection, to `residual`.
    // `keys` and `values` hold a row for every position attended to, the input's last: the
    // input's own keys and values are written into those last rows first (for a decoder step,
    // the new rows of its cache).
    void attendToItselfAdding(ConstMatrixView input, MatrixView keys, MatrixView values, AttentionMask mask,
                              const WhisperAttentionScratch& scratch, MatrixView residual) const;
    // Adds the attention output of `input` over keys and values kept in half precision (the
    // audio's, in the decoder), through the output projection, to `residual`. A few rows attend in
    // stretches of keys (see KeyStretchAttention), each projecting its head's queries itself.
    void attendAdding(ConstMatrixView input, const HalfMatrix& keys, const HalfMatrix& values,
                      const WhisperAttentionScratch& scratch, MatrixView residual) const;

private:
    // A few rows' self-attention (a decoder step) gives each thread whole heads: `task(first column,
    // head width, scores scratch)` projects a head's own queries (and keys and values) from that
    // head's rows of the weights, then attends with it. The threads of the caller's region meet
    // once, after all heads, where separate projections would have them meet after those too.
    template <typename HeadTask>
    void byHead(const HeadTask& task) const;

    WhisperLinear query_;
    WhisperLinear key_;
    WhisperLinear value_;
    WhisperLinear out_;
    std::size_t headCount_;
};

} // namespace Speech
