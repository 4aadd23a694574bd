#include "Platform/Speech/Whisper/WhisperMlp.h"

namespace Speech {

WhisperMlp::WhisperMlp(const WhisperModelFile& file, const std::string& blockPrefix)
    : widen_(file, blockPrefix + ".mlp.0")
    , narrow_(file, blockPrefix + ".mlp.2")
{
}

void WhisperMlp::applyAdding(ConstMatrixView input, MatrixView hidden, MatrixView residual, Matrix* widenedWeight) const
{
    widen_.apply(input, hidden, ProductOutput::gelu, widenedWeight);
    narrow_.apply(hidden, residual, ProductOutput::add, widenedWeight);
}

} // namespace Speech
