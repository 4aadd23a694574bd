#pragma once

#include "Platform/Speech/Whisper/WhisperLinear.h"

namespace Speech {

// The feed-forward part of a Whisper layer: widen to 4·d, GELU, narrow back to d.
class WhisperMlp {
public:
    WhisperMlp(const WhisperModelFile& file, const std::string& blockPrefix);

    std::size_t hiddenWidth() const { return widen_.outputWidth(); }

    // Adds the feed-forward output of `input` to `residual`; `hidden` [input rows, hiddenWidth()]
    // is the caller's scratch.
    // `widenedWeight` as for WhisperLinear::apply.
    void applyAdding(ConstMatrixView input, MatrixView hidden, MatrixView residual,
                     Matrix* widenedWeight = nullptr) const;

private:
    WhisperLinear widen_;
    WhisperLinear narrow_;
};

} // namespace Speech
