#pragma once

#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/WhisperHyperParameters.h"

#include <string>
#include <vector>

namespace Speech {

// Everything in a ggml Whisper file before its tensors.
struct WhisperFileHeader {
    WhisperHyperParameters hyperParameters;
    Matrix melFilters; // [nMels, 201]: the weight of each frequency bin in each mel band
    std::vector<std::string> vocabulary; // the stored text tokens' bytes, in BPE rank order

    // Reads from the start of the file; throws SpeechModelError.
    static WhisperFileHeader read(ByteReader& reader);
};

} // namespace Speech
