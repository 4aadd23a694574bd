#include "Platform/Speech/Whisper/WhisperMlp.h"

#include "Platform/Speech/Gelu.h"

namespace Speech {

WhisperMlp::WhisperMlp(const WhisperModelFile& file, const std::string& blockPrefix)
    : widen_(file, blockPrefix + ".mlp.0")
    , narrow_(file, blockPrefix + ".mlp.2")
{
}

Matrix WhisperMlp::apply(ConstMatrixView input) const
{
    Matrix hidden = widen_.apply(input);
    gelu(hidden.values());
    return narrow_.apply(hidden);
}

} // namespace Speech
