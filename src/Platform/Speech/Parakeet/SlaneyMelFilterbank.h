#pragma once

#include "Platform/Speech/Matrix.h"

namespace Speech {

// The mel filterbank of librosa's default (Slaney's mel scale, linear below 1 kHz and logarithmic
// above, each triangle scaled to unit area), from 0 Hz to half the sample rate. The Parakeet files
// carry no filterbank, so it is computed here, in double precision.
// Returns [melBands, fftLength / 2 + 1].
Matrix slaneyMelFilterbank(int sampleRate, int fftLength, int melBands);

} // namespace Speech
