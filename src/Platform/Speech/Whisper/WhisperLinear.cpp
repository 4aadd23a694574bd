#include "Platform/Speech/Whisper/WhisperLinear.h"

#include "Platform/Speech/Gelu.h"
#include "Platform/Speech/MatrixProduct.h"

#include <algorithm>
#include <vector>

namespace Speech {

WhisperLinear::WhisperLinear(const WhisperModelFile& file, const std::string& prefix, bool hasBias)
    : weight_(&file.tensor(prefix + ".weight"))
{
    if (hasBias) {
        bias_ = file.tensor(prefix + ".bias").toMatrix();
    }
}

void WhisperLinear::apply(ConstMatrixView input, MatrixView output, ProductOutput mode, Matrix* widenedWeight) const
{
    if (input.rows() <= storedWeightRowLimit) {
        multiplyStoredWeight(input, *weight_, bias_.values(), output, mode);
        return;
    }
    Matrix ownWidened;
    const MatrixView widened =
        scratchView(widenedWeight != nullptr ? *widenedWeight : ownWidened, weight_->rowCount(), weight_->rowLength());
    weight_->widenInto(widened);
    const float beta = mode == ProductOutput::add ? 1.0f : 0.0f;
    if (bias_.values().empty() && mode != ProductOutput::gelu) {
        multiply(input, Transpose::no, widened, Transpose::yes, output, 1.0f, beta);
        return;
    }
    // The bias and GELU on each block as its thread finishes it: an encoder window's rows hold
    // millions of numbers, and a pass of their own would have the threads meet once more.
    multiply(input, Transpose::no, widened, Transpose::yes, output, 1.0f, beta,
             [&](MatrixView block, std::size_t firstColumn) {
                 const std::span<const float> bias = bias_.values().empty()
                     ? std::span<const float>()
                     : std::span<const float>(bias_.values()).subspan(firstColumn, block.columns());
                 for (std::size_t row = 0; row < block.rows(); ++row) {
                     const std::span<float> values = block.row(row);
                     if (!bias.empty()) {
                         std::transform(values.begin(), values.end(), bias.begin(), values.begin(), std::plus<>());
                     }
                     if (mode == ProductOutput::gelu) {
                         geluOnCallingThread(values);
                     }
                 }
             });
}

void WhisperLinear::applyOutputs(ConstMatrixView input, std::size_t firstOutput, MatrixView output) const
{
    multiplyStoredRows(input, *weight_, firstOutput, bias_.values(), output);
}

void WhisperLinear::applyEach(ConstMatrixView input, std::initializer_list<Output> outputs, Matrix* widenedWeight)
{
    if (input.rows() > storedWeightRowLimit) {
        for (const Output& each : outputs) {
            each.linear.apply(input, each.output, ProductOutput::replace, widenedWeight);
        }
        return;
    }
    std::vector<StoredWeightOutput> products;
    for (const Output& each : outputs) {
        products.push_back({each.linear.weight_, each.linear.bias_.values(), each.output});
    }
    multiplyStoredWeights(input, products);
}

} // namespace Speech
