#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixView.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"

#include <cstddef>

namespace Speech {

enum class AttentionMask {
    none,
    causal, // the queries are the last positions of the key sequence and see no later key
};

// Up to this many queries (a decoder step, a short prompt), each head of each query is one task
// for a thread; more queries are taken a block of them and one head per task, through OpenBLAS.
inline constexpr std::size_t fewQueryLimit = 16;

// Multi-head scaled dot-product attention: for each head, softmax(Q·Kᵀ/√d_head)·V. Queries
// [queryCount, width], keys and values [keyCount, width], output [queryCount, width]; the heads
// are equal column blocks of the width. Many queries take the scores of one block of queries per
// thread, which stay in its core's cache between the two products and the softmax. A few queries
// (a decoder step) run on the threads of the caller's region if it runs in one (see
// onNumericThreads); many open a region of their own.
void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output);

// The same with the scores of many queries in `scores`, which grows when it has too few numbers
// and is kept: an encoder keeps it from window to window rather than making and faulting in a
// million numbers for each layer.
void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output, Matrix& scores);

// The same with keys and values kept in half precision, as a decoder keeps those of the audio.
void attention(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values, std::size_t headCount,
               AttentionMask mask, MatrixView output);

} // namespace Speech
