#include "Platform/Speech/Convolution1d.h"
#include "Platform/Speech/SpeechTestData.h"

#include <gtest/gtest.h>

using namespace Speech;

namespace {

struct ConvolutionCase {
    const char* name;
    std::size_t time, inChannels, outChannels;
    Convolution1dShape shape;
    std::size_t expectedOutputTime;
};

class Convolution1d : public testing::TestWithParam<ConvolutionCase> { };

// Straight from the definition, with PyTorch's weight layout [out, in, tap].
TEST_P(Convolution1d, MatchesTheDefinition)
{
    const ConvolutionCase& c = GetParam();
    const Matrix input(c.time, c.inChannels, randomValues(c.time * c.inChannels, 21));
    const Matrix kernel(c.outChannels, c.inChannels * c.shape.taps,
                        randomValues(c.outChannels * c.inChannels * c.shape.taps, 22));
    const std::vector<float> bias = randomValues(c.outChannels, 23);

    const Matrix output = convolve1d(input, kernel, bias, c.shape);

    ASSERT_EQ(output.rows(), c.expectedOutputTime);
    ASSERT_EQ(output.columns(), c.outChannels);
    for (std::size_t step = 0; step < output.rows(); ++step) {
        for (std::size_t out = 0; out < c.outChannels; ++out) {
            double sum = bias[out];
            for (std::size_t in = 0; in < c.inChannels; ++in) {
                for (std::size_t tap = 0; tap < c.shape.taps; ++tap) {
                    const auto time = static_cast<std::ptrdiff_t>(step * c.shape.stride + tap)
                        - static_cast<std::ptrdiff_t>(c.shape.padding);
                    if (time >= 0 && time < static_cast<std::ptrdiff_t>(c.time)) {
                        sum += static_cast<double>(input(static_cast<std::size_t>(time), in))
                            * kernel(out, in * c.shape.taps + tap);
                    }
                }
            }
            ASSERT_NEAR(output(step, out), sum, 1e-4) << step << ", " << out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Convolution1d,
                         testing::Values(ConvolutionCase {"WhisperFirst", 50, 8, 6, {3, 1, 1}, 50},
                                         ConvolutionCase {"WhisperSecondHalvesTime", 50, 6, 6, {3, 2, 1}, 25},
                                         ConvolutionCase {"OddLengthWithStride", 7, 3, 2, {3, 2, 1}, 4},
                                         ConvolutionCase {"NoPadding", 9, 4, 5, {5, 1, 0}, 5},
                                         ConvolutionCase {"WideKernelPastBothEdges", 3, 2, 3, {9, 1, 4}, 3},
                                         ConvolutionCase {"InputShorterThanKernel", 2, 2, 2, {5, 1, 0}, 0}),
                         [](const testing::TestParamInfo<ConvolutionCase>& info) { return info.param.name; });

TEST(Convolution1dShapes, KernelOfTheWrongWidthIsRefused)
{
    const Matrix input(10, 4);
    const Matrix kernel(2, 4 * 2);
    const std::vector<float> bias(2);
    EXPECT_THROW(convolve1d(input, kernel, bias, {3, 1, 1}), std::invalid_argument);
}

} // namespace
