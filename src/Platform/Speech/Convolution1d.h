#pragma once

#include "Platform/Speech/Matrix.h"

#include <cstddef>
#include <span>

namespace Speech {

struct Convolution1dShape {
    std::size_t taps;
    std::size_t stride;
    std::size_t padding; // zeros on each side of the time axis
};

// A 1-D convolution over time-major input [time, inChannels]. The kernel keeps PyTorch's layout,
// [outChannels, inChannels·taps] with taps innermost; the result is [outTime, outChannels].
// Done as one matrix product over the unfolded input.
Matrix convolve1d(ConstMatrixView input, ConstMatrixView kernel, std::span<const float> bias, Convolution1dShape shape);

} // namespace Speech
