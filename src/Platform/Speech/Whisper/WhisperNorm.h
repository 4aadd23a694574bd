#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/WhisperModelFile.h"

#include <string>

namespace Speech {

// A layer normalisation of a Whisper model, with its learned scale and shift.
class WhisperNorm {
public:
    WhisperNorm(const WhisperModelFile& file, const std::string& prefix);

    // The normalised rows as a new matrix; the input stays for the residual connection.
    Matrix apply(ConstMatrixView input) const;
    void applyInPlace(MatrixView rows) const;

private:
    Matrix weight_;
    Matrix bias_;
};

} // namespace Speech
