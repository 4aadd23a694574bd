#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Numeric/StoredWeightProduct.h"
#include "Platform/Speech/WhisperModelFile.h"

#include <initializer_list>
#include <string>

namespace Speech {

// One linear layer of a Whisper model, y = x·Wᵀ + b, with W left in the model file in its stored
// type. A few input rows (a decoder step) read W row by row as stored, on the threads of the
// caller's region if it runs in one; many rows (an encoder window, a long prompt) widen W to
// floats a tile of rows at a time and hand each tile to OpenBLAS.
class WhisperLinear {
public:
    // `prefix` names the layer, e.g. "encoder.blocks.0.attn.query"; attention keys have no bias.
    WhisperLinear(const WhisperModelFile& file, const std::string& prefix, bool hasBias = true);

    std::size_t inputWidth() const { return weight_->rowLength(); }
    std::size_t outputWidth() const { return weight_->rowCount(); }
    const GgmlTensor& weight() const { return *weight_; }

    // Up to this many input rows, reading the stored weight once beats widening it first.
    static constexpr std::size_t storedWeightRowLimit = 16;

    // Many rows widen W a tile of rows at a time into `widenedWeight` when given, which only
    // grows and is kept for the next product, so an encoder window's products fault no pages in;
    // else into a matrix of their own.
    void apply(ConstMatrixView input, MatrixView output, ProductOutput mode = ProductOutput::replace,
               Matrix* widenedWeight = nullptr) const;

    // Outputs [firstOutput, firstOutput + output.columns()) of a few rows, their bias included, on
    // the calling thread alone: one attention head's projection in a decoder step.
    void applyOutputs(ConstMatrixView input, std::size_t firstOutput, MatrixView output) const;

    struct Output {
        const WhisperLinear& linear;
        MatrixView output;
    };
    // Several layers of one input, each replacing its output: for a few rows, one pass over all
    // their weights (see multiplyStoredWeights).
    static void applyEach(ConstMatrixView input, std::initializer_list<Output> outputs,
                          Matrix* widenedWeight = nullptr);

private:
    // Adds the bias to a block of outputs from `firstColumn` on, and GELU when `mode` asks.
    void finishBlock(MatrixView block, std::size_t firstColumn, ProductOutput mode) const;

    const GgmlTensor* weight_;
    Matrix bias_; // [1, out], or empty
};

} // namespace Speech
