#include "Platform/Speech/Convolution1d.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericCrew.h"

#include <algorithm>
#include <stdexcept>

namespace Speech {

namespace {

// Row t holds every input value that output step t sees, in the kernel's column order.
Matrix unfold(ConstMatrixView input, Convolution1dShape shape, std::size_t outputLength)
{
    const std::size_t channels = input.columns();
    Matrix unfolded(outputLength, channels * shape.taps);
    shareOutOnNumericTeam(outputLength >= 64, outputLength, [&](std::size_t begin, std::size_t end) {
        for (std::size_t step = begin; step < end; ++step) {
            const std::span<float> target = unfolded.row(step);
            for (std::size_t tap = 0; tap < shape.taps; ++tap) {
                const std::size_t paddedTime = step * shape.stride + tap;
                if (paddedTime < shape.padding || paddedTime - shape.padding >= input.rows()) {
                    continue;
                }
                const std::span<const float> source = input.row(paddedTime - shape.padding);
                for (std::size_t channel = 0; channel < channels; ++channel) {
                    target[channel * shape.taps + tap] = source[channel];
                }
            }
        }
    });
    return unfolded;
}

} // namespace

Matrix convolve1d(ConstMatrixView input, ConstMatrixView kernel, std::span<const float> bias, Convolution1dShape shape)
{
    if (shape.taps == 0 || shape.stride == 0) {
        throw std::invalid_argument("A convolution needs at least one tap and a stride of at least one");
    }
    if (kernel.columns() != input.columns() * shape.taps || bias.size() != kernel.rows()) {
        throw std::invalid_argument("Convolution kernel and bias do not match the input channels");
    }
    const std::size_t paddedLength = input.rows() + 2 * shape.padding;
    if (paddedLength < shape.taps) {
        return Matrix(0, kernel.rows());
    }
    const std::size_t outputLength = (paddedLength - shape.taps) / shape.stride + 1;

    const Matrix unfolded = unfold(input, shape, outputLength);
    Matrix output(outputLength, kernel.rows());
    for (std::size_t step = 0; step < outputLength; ++step) {
        std::copy(bias.begin(), bias.end(), output.row(step).begin());
    }
    multiply(unfolded, Transpose::no, kernel, Transpose::yes, output, 1.0f, 1.0f);
    return output;
}

} // namespace Speech
