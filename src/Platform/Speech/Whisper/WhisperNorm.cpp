#include "Platform/Speech/Whisper/WhisperNorm.h"

#include "Platform/Speech/LayerNorm.h"

#include <algorithm>

namespace Speech {

WhisperNorm::WhisperNorm(const WhisperModelFile& file, const std::string& prefix)
    : weight_(file.tensor(prefix + ".weight").toMatrix())
    , bias_(file.tensor(prefix + ".bias").toMatrix())
{
}

Matrix WhisperNorm::apply(ConstMatrixView input) const
{
    Matrix output(input.rows(), input.columns());
    for (std::size_t row = 0; row < input.rows(); ++row) {
        std::copy(input.row(row).begin(), input.row(row).end(), output.row(row).begin());
    }
    applyInPlace(output);
    return output;
}

void WhisperNorm::applyInPlace(MatrixView rows) const
{
    layerNorm(rows, weight_.values(), bias_.values());
}

} // namespace Speech
