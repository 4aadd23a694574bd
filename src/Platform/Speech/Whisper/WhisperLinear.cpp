#include "Platform/Speech/Whisper/WhisperLinear.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include <algorithm>

namespace Speech {

namespace {

// Up to this many input rows, reading the stored weight once beats widening it first.
constexpr std::size_t storedWeightRowLimit = 16;

} // namespace

WhisperLinear::WhisperLinear(const WhisperModelFile& file, const std::string& prefix, bool hasBias)
    : weight_(&file.tensor(prefix + ".weight"))
{
    if (hasBias) {
        bias_ = file.tensor(prefix + ".bias").toMatrix();
    }
}

void WhisperLinear::apply(ConstMatrixView input, MatrixView output) const
{
    if (input.rows() <= storedWeightRowLimit) {
        multiplyStoredWeight(input, *weight_, output);
    } else {
        const Matrix widened = weight_->toMatrix();
        multiply(input, Transpose::no, widened, Transpose::yes, output);
    }
    if (bias_.values().empty()) {
        return;
    }
    for (std::size_t row = 0; row < output.rows(); ++row) {
        const std::span<float> values = output.row(row);
        std::transform(values.begin(), values.end(), bias_.values().begin(), values.begin(), std::plus<>());
    }
}

Matrix WhisperLinear::apply(ConstMatrixView input) const
{
    Matrix output(input.rows(), outputWidth());
    apply(input, output);
    return output;
}

} // namespace Speech
