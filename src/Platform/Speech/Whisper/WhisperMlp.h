#pragma once

#include "Platform/Speech/Whisper/WhisperLinear.h"

namespace Speech {

// The feed-forward part of a Whisper layer: widen to 4·d, GELU, narrow back to d.
class WhisperMlp {
public:
    WhisperMlp(const WhisperModelFile& file, const std::string& blockPrefix);

    Matrix apply(ConstMatrixView input) const;

private:
    WhisperLinear widen_;
    WhisperLinear narrow_;
};

} // namespace Speech
