#pragma once

#include "Platform/Speech/MatrixView.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"

#include <cstddef>

namespace Speech {

enum class AttentionMask {
    none,
    causal, // the queries are the last positions of the key sequence and see no later key
};

// Multi-head scaled dot-product attention: for each head, softmax(Q·Kᵀ/√d_head)·V. Queries
// [queryCount, width], keys and values [keyCount, width], output [queryCount, width]; the heads
// are equal column blocks of the width. One head at a time, so the scores need queryCount·keyCount
// floats, not that per head.
void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output);

// The same with keys and values kept in half precision, as a decoder keeps those of the audio.
void attention(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values, std::size_t headCount,
               AttentionMask mask, MatrixView output);

} // namespace Speech
