#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixView.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"

#include <cstddef>
#include <vector>

namespace Speech {

enum class AttentionMask {
    none,
    causal, // the queries are the last positions of the key sequence and see no later key
};

// Multi-head scaled dot-product attention: for each head, softmax(Q·Kᵀ/√d_head)·V. Queries
// [queryCount, width], keys and values [keyCount, width], output [queryCount, width]; the heads
// are equal column blocks of the width. Each thread takes a block of queries of one head at a
// time, whose scores stay in its core's cache between the two products and the softmax, in a
// region of its own. A decoder step's few queries attend a head at a time instead (see
// attendOneHead).
void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output);

// The same with the scores of many queries in `scores`, which grows when it has too few numbers
// and is kept: an encoder keeps it from window to window rather than making and faulting in a
// million numbers for each layer.
void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output, Matrix& scores);

// The same with keys and values kept in half precision, as a decoder keeps those of the audio,
// widened to floats for the call: a long prompt's.
void attention(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values, std::size_t headCount,
               AttentionMask mask, MatrixView output);

// One head of a few queries on the calling thread: queries [count, head width] against the
// head's columns of the keys and values, from `firstColumn`, into output [count, head width];
// `scores` is the caller's scratch and grows as needed. One thread's part of a decoder step that
// gives each thread whole heads. Throws std::invalid_argument for shapes that do not fit, or a
// head that straddles the column blocks of half-precision keys.
void attendOneHead(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t firstColumn,
                   AttentionMask mask, MatrixView output, std::vector<float>& scores);
void attendOneHead(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values, std::size_t firstColumn,
                   AttentionMask mask, MatrixView output, std::vector<float>& scores);

} // namespace Speech
