#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/ParakeetConfig.h"

#include <cstddef>
#include <span>

namespace Speech {

// Log-mel frames as the Parakeet models were trained on them (NeMo's preprocessor at inference,
// no dither): pre-emphasis, a symmetric Hann window zero-padded to the FFT length, centred frames
// with zeros beyond the audio, power spectrum, Slaney mel bands, ln(x + 2⁻²⁴), then each band
// normalised to zero mean and unit deviation (n − 1) over the valid frames.
class ParakeetFeatures {
public:
    struct Frames {
        Matrix values; // [samples / hop + 1, melBands], time-major
        std::size_t validFrames; // samples / hop; the frames after them are zero
    };

    explicit ParakeetFeatures(const ParakeetConfig& config);

    Frames compute(std::span<const float> samples) const;

private:
    std::size_t fftLength_;
    std::size_t windowLength_;
    std::size_t hopLength_;
    float preemphasis_;
    Matrix filters_; // [melBands, fftLength / 2 + 1]
    Matrix windowedFourierBasis_; // [windowLength, 2·bins]: window·cos, then window·sin, per bin
};

} // namespace Speech
