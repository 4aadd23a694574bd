#pragma once

#include "Platform/Speech/GgmlTensor.h"
#include "Platform/Speech/InstructionSet.h"
#include "Platform/Speech/MatrixView.h"

#include <span>

namespace Speech {

// Whether a product replaces its output, is added to it (a residual connection), or replaces
// it through GELU (the first layer of a feed-forward block).
enum class ProductOutput { replace, add, gelu };

// One of several products of the same input, see multiplyStoredWeights.
struct StoredWeightOutput {
    const GgmlTensor* weight;
    std::span<const float> bias;
    MatrixView output;
    ProductOutput mode = ProductOutput::replace;
};

// output = input·Wᵀ + bias (or output += that) for a linear weight W [out, in] still in its
// stored type, with bias [out] or empty. Each row of W is read once and met by every input row
// while it is in the first-level cache (half precision and q8_0 straight from the stored blocks,
// other types decoded into a small per-thread buffer), so the weights are read from memory a
// single time and never widened as a whole: the shape of a decoder step, a few input rows
// against a large weight. Output columns are split among the numeric threads, those of a region
// the caller runs them in if there is one (see onNumericThreads).
void multiplyStoredWeight(ConstMatrixView input, const GgmlTensor& weight, std::span<const float> bias,
                          MatrixView output, ProductOutput mode = ProductOutput::replace,
                          InstructionSet instructions = bestInstructionSet());

// output = input·Wᵀ + bias (or added, or through GELU) for the rows [firstRow, firstRow +
// output.columns()) of W alone, on the calling thread: one thread's part of a decoder step that
// gives each thread whole attention heads. `bias` is W's whole bias [out], or empty.
void multiplyStoredRows(ConstMatrixView input, const GgmlTensor& weight, std::size_t firstRow,
                        std::span<const float> bias, MatrixView output, ProductOutput mode = ProductOutput::replace,
                        InstructionSet instructions = bestInstructionSet());

// The same for several weights that take one input (an attention's query, key and value), as one
// share-out of all their rows: the threads meet once after them all, not after each.
void multiplyStoredWeights(ConstMatrixView input, std::span<const StoredWeightOutput> products,
                           InstructionSet instructions = bestInstructionSet());

} // namespace Speech
