#include "Platform/Speech/Whisper/WhisperNorm.h"

#include "Platform/Speech/LayerNorm.h"

#include <algorithm>
#include <stdexcept>

namespace Speech {

WhisperNorm::WhisperNorm(const WhisperModelFile& file, const std::string& prefix)
    : weight_(file.tensor(prefix + ".weight").toMatrix())
    , bias_(file.tensor(prefix + ".bias").toMatrix())
{
}

void WhisperNorm::apply(ConstMatrixView input, MatrixView output) const
{
    if (output.rows() != input.rows() || output.columns() != input.columns()) {
        throw std::invalid_argument("A normalisation's output must have the shape of its input");
    }
    for (std::size_t row = 0; row < input.rows(); ++row) {
        std::copy(input.row(row).begin(), input.row(row).end(), output.row(row).begin());
    }
    applyInPlace(output);
}

void WhisperNorm::applyInPlace(MatrixView rows) const
{
    layerNorm(rows, weight_.values(), bias_.values());
}

} // namespace Speech
