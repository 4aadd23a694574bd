#pragma once

#include "Platform/Speech/Matrix.h"

#include <cstddef>
#include <span>

namespace Speech {

// Whisper's log-mel spectrogram: a periodic Hann window of 400 samples every 160 (10 ms), centred
// with reflected edges, power spectrum, the model's mel filters, log10 floored at 1e-10, then
// clamped to 8 below the loudest value and scaled as (x + 4) / 4. As in Whisper's training, 30 s of
// silence are appended to the audio first, so the last window is always full.
class WhisperLogMel {
public:
    static constexpr std::size_t framesPerWindow = 3000; // one 30 s encoder window

    // filters: [melBands, 201], as stored in the model file.
    explicit WhisperLogMel(Matrix filters);

    // [melBands, frames] with frames = (samples + 30 s) / 160, mel band major as the encoder reads it.
    Matrix compute(std::span<const float> samples) const;

private:
    Matrix filters_;
    Matrix windowedFourierBasis_; // [400, 2·201]: window·cos, then window·sin, per bin
};

} // namespace Speech
