#include "Platform/Speech/Dequantize.h"
#include "Platform/Speech/Gelu.h"
#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/LayerNorm.h"
#include "Platform/Speech/LogitScans.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/QuantisedBlocks.h"
#include "Platform/Speech/Softmax.h"
#include "Platform/Speech/SpeechTestData.h"
#include "Support/Speech/ReferenceQuantiser.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace Speech;

namespace {

// Each kernel, in each form this processor runs, against a double-precision reference. Lengths
// are not multiples of eight, so the vector forms' tails are covered too.
class VectorKernels : public testing::TestWithParam<InstructionSet> { };

// Long enough to be split across threads, with a tail that is not a whole vector.
TEST_P(VectorKernels, GeluIsTheErfForm)
{
    std::vector<float> values = randomValues(70001, 11, 3.0f);
    values.insert(values.end(), {0.0f, -0.0f, 1e-6f, -12.0f, 12.0f, -40.0f, 40.0f, -100.0f});
    const std::vector<float> inputs = values;

    gelu(values, GetParam());

    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const double x = inputs[i];
        const double expected = 0.5 * x * (1.0 + std::erf(x / std::sqrt(2.0)));
        ASSERT_NEAR(values[i], expected, 1e-6 * (1.0 + std::fabs(x))) << "x = " << x;
    }
}

TEST_P(VectorKernels, SoftmaxSumsToOneAndKeepsRatios)
{
    for (const float spread : {1.0f, 30.0f}) {
        std::vector<float> values = randomValues(517, 13, spread);
        values[100] = 1000.0f; // a logit far above the rest must not overflow
        const std::vector<float> inputs = values;

        const float logSumExp = softmax(values, GetParam());

        double maximum = -std::numeric_limits<double>::infinity();
        for (float x : inputs) {
            maximum = std::max(maximum, static_cast<double>(x));
        }
        double sum = 0.0;
        for (float x : inputs) {
            sum += std::exp(x - maximum);
        }
        EXPECT_NEAR(logSumExp, maximum + std::log(sum), 1e-6 * maximum) << "spread " << spread;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const double expected = std::exp(inputs[i] - maximum) / sum;
            ASSERT_NEAR(values[i], expected, 1e-6 + 1e-5 * expected) << "spread " << spread << ", index " << i;
        }
    }
}

TEST_P(VectorKernels, SoftmaxOfOneValueIsOne)
{
    std::vector<float> values {-3.5f};
    softmax(values, GetParam());
    EXPECT_FLOAT_EQ(values[0], 1.0f);
}

// A vocabulary's row of logits with excluded tokens, as a decoder samples from it.
TEST_P(VectorKernels, LogSumExpOfARowOfLogitsIsTheDoublePrecisionOne)
{
    const float excluded = -std::numeric_limits<float>::infinity();
    for (const float spread : {1.0f, 30.0f}) {
        std::vector<float> logits = randomValues(51865, 21, spread);
        std::fill(logits.begin() + 50257, logits.begin() + 50364, excluded);
        logits[51864] = excluded; // in the tail past the last whole vector

        double largest = excluded;
        for (const float x : logits) {
            largest = std::max(largest, static_cast<double>(x));
        }
        double sum = 0.0;
        for (const float x : logits) {
            sum += std::exp(x - largest);
        }
        EXPECT_NEAR(logSumExp(logits, GetParam()), largest + std::log(sum), 1e-6) << "spread " << spread;
    }
    EXPECT_EQ(logSumExp(std::vector<float>(21, excluded), GetParam()), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(logSumExp({}, GetParam()), -std::numeric_limits<double>::infinity());
    // 50 000 equal small terms and one large one: none of the small ones may be lost.
    std::vector<float> flat(50001, 0.0f);
    flat[7] = 5.0f;
    EXPECT_NEAR(logSumExp(flat, GetParam()), std::log(std::exp(5.0) + 50000.0), 1e-6);
}

// The first of equal largest values, wherever it lies: a greedy decoder's choice among ties must
// not depend on the kernel.
TEST_P(VectorKernels, IndexOfLargestIsTheFirstOfTheLargest)
{
    const std::size_t length = 1003;
    for (const std::size_t first : {std::size_t {0}, std::size_t {5}, std::size_t {8}, std::size_t {517},
                                    std::size_t {999}, std::size_t {1002}}) {
        std::vector<float> values = randomValues(length, 22);
        values[first] = 9.0f;
        if (first + 3 < length) {
            values[first + 3] = 9.0f;
        }
        EXPECT_EQ(indexOfLargest(values, GetParam()), first);
    }
    EXPECT_EQ(indexOfLargest(std::vector<float>(13, -std::numeric_limits<float>::infinity()), GetParam()), 0u);
    EXPECT_EQ(indexOfLargest(std::vector<float> {-2.0f}, GetParam()), 0u);
}

TEST_P(VectorKernels, FirstAboveFindsTheFirstValueOverTheThreshold)
{
    std::vector<float> values(101, 0.0f);
    values[9] = 2.0f;
    values[40] = 1.0f;
    values[100] = 3.0f; // in the tail past the last whole vector
    const struct {
        float threshold;
        std::size_t from;
        std::size_t expected;
    } cases[] = {{0.5f, 0, 9},   {0.5f, 9, 9},    {0.5f, 10, 40},   {1.0f, 10, 100}, {2.5f, 0, 100},
                 {3.0f, 0, 101}, {-1.0f, 57, 57}, {0.5f, 101, 101}, {0.5f, 500, 101}};
    for (const auto& c : cases) {
        EXPECT_EQ(firstAbove(values, c.threshold, c.from, GetParam()), c.expected)
            << "threshold " << c.threshold << ", from " << c.from;
    }
}

TEST_P(VectorKernels, LayerNormNormalisesEachRowThenScales)
{
    const std::size_t rows = 21;
    const std::size_t width = 389;
    Matrix matrix(rows, width, randomValues(rows * width, 14, 2.0f));
    for (float& value : matrix.row(3)) {
        value += 500.0f; // a large mean must not cost precision
    }
    const Matrix inputs = matrix;
    const std::vector<float> weight = randomValues(width, 15);
    const std::vector<float> bias = randomValues(width, 16);

    layerNorm(matrix, weight, bias, 1e-5f, GetParam());

    for (std::size_t row = 0; row < rows; ++row) {
        double mean = 0.0;
        for (float x : inputs.row(row)) {
            mean += x;
        }
        mean /= width;
        double variance = 0.0;
        for (float x : inputs.row(row)) {
            variance += (x - mean) * (x - mean);
        }
        variance /= width;
        for (std::size_t i = 0; i < width; ++i) {
            const double expected = (inputs(row, i) - mean) / std::sqrt(variance + 1e-5) * weight[i] + bias[i];
            ASSERT_NEAR(matrix(row, i), expected, 2e-4) << row << ", " << i;
        }
    }
}

TEST_P(VectorKernels, LayerNormOfAConstantRowIsTheBias)
{
    Matrix matrix(1, 10, std::vector<float>(10, 7.0f));
    const std::vector<float> weight(10, 3.0f);
    const std::vector<float> bias = randomValues(10, 17);
    layerNorm(matrix, weight, bias, 1e-5f, GetParam());
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(matrix(0, i), bias[i], 1e-6);
    }
}

// Five rows of 77 numbers (two blocks of 32, one of 8 and a tail) lying 80 apart, as one head's
// columns of wider key and value rows, from floats and from halves, against double-precision sums
// over the same numbers.
TEST_P(VectorKernels, RowDotsAndScaledRowAdditionsMatchDoubleSums)
{
    const StridedRows rows {5, 77, 80};
    const std::size_t count = rows.count * rows.stride;
    const std::vector<float> b = randomValues(rows.length, 19);
    std::vector<float> a = randomValues(count, 23);
    std::vector<std::uint16_t> halves(count);
    for (std::size_t i = 0; i < count; ++i) {
        halves[i] = floatToHalf(a[i]);
        a[i] = halfToFloat(halves[i]); // the same numbers in both forms
    }
    const auto* stored = reinterpret_cast<const std::byte*>(halves.data());
    const float scales[] = {0.5f, 0.0f, -2.0f, 9.0f, 1.5f};

    float fromFloats[6] = {};
    float fromHalves[6] = {};
    rowDots(a.data(), rows, b.data(), fromFloats, GetParam());
    rowDots(stored, rows, b.data(), fromHalves, GetParam());
    std::vector<float> addedFloats = b;
    std::vector<float> addedHalves = b;
    addScaledRows(addedFloats.data(), scales, a.data(), rows, GetParam());
    addScaledRows(addedHalves.data(), scales, stored, rows, GetParam());

    for (std::size_t r = 0; r < rows.count; ++r) {
        double expected = 0.0;
        for (std::size_t i = 0; i < rows.length; ++i) {
            expected += static_cast<double>(a[r * rows.stride + i]) * b[i];
        }
        EXPECT_NEAR(fromFloats[r], expected, 1e-4) << r;
        EXPECT_NEAR(fromHalves[r], expected, 1e-4) << r;
    }
    EXPECT_EQ(fromFloats[rows.count], 0.0f); // nothing is written past the last row
    for (std::size_t i = 0; i < rows.length; ++i) {
        double added = b[i];
        for (std::size_t r = 0; r < rows.count; ++r) {
            added += static_cast<double>(scales[r]) * a[r * rows.stride + i];
        }
        ASSERT_NEAR(addedFloats[i], added, 1e-4) << i;
        ASSERT_NEAR(addedHalves[i], added, 1e-4) << i;
    }
    // The same numbers as consecutive stored rows of 40 (a block of 32 and a tail), as a weight's.
    float storedRows[2];
    storedHalfRowDots(stored, 2, 40, b.data(), storedRows, GetParam());
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_NEAR(storedRows[r], dot(a.data() + r * 40, b.data(), 40, GetParam()), 1e-4) << r;
    }
}

// q8_0 blocks dotted where they lie, one byte past an aligned address as a model file may place
// them, against the sum over the same blocks decoded; a zero scale and the extreme codes included.
TEST_P(VectorKernels, EightBitDotMatchesTheDecodedBlocks)
{
    std::vector<float> values = randomValues(4 * quantisedBlockLength, 29, 2.0f);
    std::fill_n(values.begin() + quantisedBlockLength, quantisedBlockLength, 0.0f);
    values[2 * quantisedBlockLength] = 100.0f;
    values[2 * quantisedBlockLength + 1] = -100.0f;
    const std::vector<std::byte> blocks = quantiseForTest(GgmlType::q8_0, values);
    std::vector<std::byte> unaligned(blocks.size() + 1);
    std::copy(blocks.begin(), blocks.end(), unaligned.begin() + 1);
    std::vector<float> decoded(values.size());
    dequantize(GgmlType::q8_0, blocks, decoded, InstructionSet::scalar);
    const std::vector<float> b = randomValues(values.size(), 31);

    // The blocks as four rows of one block (a block left over from the pairs), two of two and one
    // of four.
    for (const std::size_t rowCount : {4, 2, 1}) {
        const std::size_t length = values.size() / rowCount;
        std::vector<float> out(rowCount);
        storedEightBitRowDots(unaligned.data() + 1, rowCount, length, b.data(), out.data(), GetParam());
        for (std::size_t r = 0; r < rowCount; ++r) {
            double expected = 0.0;
            for (std::size_t i = 0; i < length; ++i) {
                expected += static_cast<double>(decoded[r * length + i]) * b[i];
            }
            EXPECT_NEAR(out[r], expected, 1e-4) << rowCount << " rows, row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, VectorKernels, testing::ValuesIn(usableInstructionSets()),
                         [](const testing::TestParamInfo<InstructionSet>& info) {
                             return instructionSetName(info.param);
                         });

TEST(LayerNormShapes, WeightOfTheWrongLengthIsRefused)
{
    Matrix matrix(2, 4);
    const std::vector<float> weight(3, 1.0f);
    const std::vector<float> bias(4, 0.0f);
    EXPECT_THROW(layerNorm(matrix, weight, bias), std::invalid_argument);
}

} // namespace
