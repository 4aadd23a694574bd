#include "Platform/Speech/Whisper/WhisperMlp.h"

#include "Platform/Speech/Gelu.h"

#include <stdexcept>

namespace Speech {

WhisperMlp::WhisperMlp(const WhisperModelFile& file, const std::string& blockPrefix)
    : widen_(file, blockPrefix + ".mlp.0")
    , narrow_(file, blockPrefix + ".mlp.2")
{
}

void WhisperMlp::applyAdding(ConstMatrixView input, MatrixView hidden, MatrixView residual) const
{
    if (hidden.rowStride() != hidden.columns()) {
        throw std::invalid_argument("The feed-forward scratch must hold its rows end to end");
    }
    widen_.apply(input, hidden);
    gelu(std::span<float>(hidden.data(), hidden.rows() * hidden.columns()));
    narrow_.apply(hidden, residual, ProductOutput::add);
}

} // namespace Speech
