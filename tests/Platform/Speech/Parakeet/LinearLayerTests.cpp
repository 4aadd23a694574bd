#include "Platform/Speech/Parakeet/LinearLayer.h"
#include "Platform/Speech/SpeechTestData.h"

#include <cstdint>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

// A layer of 8-bit weights wide enough to be widened in several tiles, the last one short, against
// the definition over the same widened numbers: replacing the output, and added onto it scaled,
// as a residual connection is.
TEST(LinearLayer, EightBitWeightsTakenInTilesGiveTheWholeProduct)
{
    constexpr std::size_t rows = 300;
    constexpr std::size_t columns = 1024;
    constexpr std::size_t inputRows = 3;
    std::vector<std::int8_t> codes(rows * columns);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = static_cast<std::int8_t>((i * 37 + i / columns * 11) % 255 - 127);
    }
    std::vector<float> scales = randomValues(rows, 41, 0.01f);
    const SafetensorsTensor values {"weight", SafetensorsType::i8, {rows, columns}, std::as_bytes(std::span(codes))};
    const SafetensorsTensor rowScales {"scale", SafetensorsType::f32, {rows}, std::as_bytes(std::span(scales))};
    const LinearLayer layer {StoredMatrix(values, &rowScales), randomValues(rows, 43)};
    const Matrix input(inputRows, columns, randomValues(inputRows * columns, 47));
    const Matrix before(inputRows, rows, randomValues(inputRows * rows, 53));

    for (const auto& [alpha, beta] : {std::pair {1.0f, 0.0f}, std::pair {0.5f, 1.0f}}) {
        Matrix output = before;
        Matrix scratch;
        layer.apply(input, output, scratch, alpha, beta);
        for (std::size_t i = 0; i < inputRows; ++i) {
            for (std::size_t r = 0; r < rows; ++r) {
                double sum = layer.bias[r];
                for (std::size_t c = 0; c < columns; ++c) {
                    sum += static_cast<double>(input(i, c)) * codes[r * columns + c] * scales[r];
                }
                const double expected = alpha * sum + beta * before(i, r);
                ASSERT_NEAR(output(i, r), expected, 1e-3) << "alpha " << alpha << ", row " << i << ", column " << r;
            }
        }
    }
}

} // namespace
