#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixView.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"

#include <cstddef>
#include <span>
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
// `scores` is the caller's scratch and grows as needed. One thread's part of a decoder step's
// self-attention, which gives each thread whole heads. Throws std::invalid_argument for shapes
// that do not fit.
void attendOneHead(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t firstColumn,
                   AttentionMask mask, MatrixView output, std::vector<float>& scores);

// The same over half-precision keys and values, and over only the keys [firstKey, endKey): one
// thread's part of a decoder step's cross-attention. Each query's softmax over those keys mixes
// their values into its row of `output`, and the log of its sum of exponentials goes into its row
// of `logSums` [queries, 1], by which joinKeyStretches weighs this stretch of keys against the
// others. Throws std::invalid_argument for shapes that do not fit, an empty stretch, or a head that
// straddles the column blocks of the halves.
void attendOneHeadToKeys(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values,
                         std::size_t firstColumn, std::size_t firstKey, std::size_t endKey, MatrixView output,
                         MatrixView logSums, std::vector<float>& scores);

// One query's attention over all the keys from what attendOneHeadToKeys gave for each stretch of
// them: a row of `stretchOutputs` and a log sum for each.
void joinKeyStretches(std::span<const float> logSums, ConstMatrixView stretchOutputs, std::span<float> output);

} // namespace Speech
