#include "Platform/Speech/Whisper/WhisperLinear.h"

#include "Platform/Speech/MatrixProduct.h"

#include <algorithm>

namespace Speech {

WhisperLinear::WhisperLinear(const WhisperModelFile& file, const std::string& prefix, bool hasBias)
    : weight_(&file.tensor(prefix + ".weight"))
{
    if (hasBias) {
        bias_ = file.tensor(prefix + ".bias").toMatrix();
    }
}

void WhisperLinear::apply(ConstMatrixView input, MatrixView output, ProductOutput mode) const
{
    if (input.rows() <= storedWeightRowLimit) {
        multiplyStoredWeight(input, *weight_, bias_.values(), output, mode);
        return;
    }
    const Matrix widened = weight_->toMatrix();
    multiply(input, Transpose::no, widened, Transpose::yes, output, 1.0f, mode == ProductOutput::add ? 1.0f : 0.0f);
    if (bias_.values().empty()) {
        return;
    }
    for (std::size_t row = 0; row < output.rows(); ++row) {
        const std::span<float> values = output.row(row);
        std::transform(values.begin(), values.end(), bias_.values().begin(), values.begin(), std::plus<>());
    }
}

} // namespace Speech
