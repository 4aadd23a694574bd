#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/WhisperModelFile.h"

#include <string>

namespace Speech {

// A layer normalisation of a Whisper model, with its learned scale and shift.
class WhisperNorm {
public:
    WhisperNorm(const WhisperModelFile& file, const std::string& prefix);

    // Writes the normalised rows of `input` into `output` of the same shape; the input stays for
    // the residual connection.
    void apply(ConstMatrixView input, MatrixView output) const;
    void applyInPlace(MatrixView rows) const;

private:
    Matrix weight_;
    Matrix bias_;
};

} // namespace Speech
