#pragma once

#include "Platform/Speech/IdleBuffers.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/ParakeetConfig.h"

#include <cstddef>
#include <memory>
#include <span>

namespace Speech {

// Log-mel frames as the Parakeet models were trained on them (NeMo's preprocessor at inference,
// no dither): pre-emphasis, a symmetric Hann window zero-padded to the FFT length, centred frames
// with zeros beyond the audio, power spectrum, Slaney mel bands, ln(x + 2⁻²⁴), then each band
// normalised to zero mean and unit deviation (n − 1) over the valid frames. Safe to call from
// several threads at once.
class ParakeetFeatures {
public:
    struct Frames {
        Matrix values; // [samples / hop + 1, melBands], time-major
        std::size_t validFrames; // samples / hop; the frames after them are zero
    };

    explicit ParakeetFeatures(const ParakeetConfig& config);

    Frames compute(std::span<const float> samples) const;

private:
    // A chunk of frames on its way to mel bands; the same size for any audio, kept between calls.
    struct Chunk {
        Matrix frames; // [framesPerChunk, windowLength]
        Matrix spectrum; // [framesPerChunk, 2·bins]
        Matrix power; // [framesPerChunk, bins]
    };

    // Sample `index` after pre-emphasis.
    float emphasised(std::span<const float> samples, std::size_t index) const;
    std::unique_ptr<Chunk> takeChunk() const;

    std::size_t fftLength_;
    std::size_t windowLength_;
    std::size_t hopLength_;
    float preemphasis_;
    Matrix filters_; // [melBands, fftLength / 2 + 1]
    Matrix windowedFourierBasis_; // [windowLength, 2·bins]: window·cos, then window·sin, per bin
    mutable IdleBuffers<Chunk> idleChunks_;
};

} // namespace Speech
