#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixView.h"

#include <cstddef>
#include <vector>

namespace Speech {

// The number of relative positions between T frames: 2T − 1.
std::size_t relativePositionCount(std::size_t frames);

// The sinusoidal embeddings of the relative positions T − 1 down to −(T − 1) into [2T − 1, width]:
// sine on even columns, cosine on odd ones, as Transformer-XL lays them out.
void fillRelativePositionEmbeddings(MatrixView embeddings);

// Where the threads of attention work on their blocks of query rows, one set of buffers per
// thread. Its buffers only grow, so one kept between calls has its pages in already.
struct RelativePositionAttentionScratch {
    struct Block {
        Matrix contentQueries;
        Matrix positionQueries;
        Matrix scores;
        Matrix positionScores;
    };
    std::vector<Block> threads;
};

// Grows `scratch` to what attention over `frames` frames in heads `headWidth` wide takes on the
// configured numeric threads, writing every page.
void reserveRelativePositionAttention(RelativePositionAttentionScratch& scratch, std::size_t frames,
                                      std::size_t headWidth);

// Transformer-XL attention with relative positions, as the FastConformer computes it. For each
// head, score(i, j) = [(q_i + u)·k_j + (q_i + v)·p_{T−1−i+j}] / √d_head, softmax over j, then the
// weighted values. Queries, keys, values and output are [T, width]; positions [2T − 1, width] are
// the projected embeddings; u and v [heads, d_head]. Heads and blocks of query rows run in
// parallel, so the scores never need more than a block's rows at a time, whatever T is.
void relativePositionAttention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values,
                               ConstMatrixView positions, ConstMatrixView contentBias, ConstMatrixView positionBias,
                               MatrixView output, RelativePositionAttentionScratch& scratch);

} // namespace Speech
