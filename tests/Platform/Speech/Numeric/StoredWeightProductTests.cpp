#include "Platform/Speech/Dequantize.h"
#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/Numeric/StoredWeightProduct.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/SpeechTestData.h"
#include "Support/Speech/ReferenceQuantiser.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <omp.h>
#include <optional>
#include <tuple>

using namespace Speech;

namespace {

constexpr std::size_t weightRows = 70;
constexpr std::size_t weightWidth = 96;

std::vector<std::byte> storedWeight(GgmlType type, std::span<const float> values)
{
    if (type == GgmlType::f32) {
        std::vector<std::byte> bytes(values.size_bytes());
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }
    if (type == GgmlType::f16) {
        std::vector<std::byte> bytes(values.size() * sizeof(std::uint16_t));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::uint16_t half = floatToHalf(values[i]);
            std::memcpy(bytes.data() + i * sizeof half, &half, sizeof half);
        }
        return bytes;
    }
    return quantiseForTest(type, values);
}

// Each stored type (read where it lies for half precision and q8_0, decoded first for the rest),
// in each form this processor runs, against double-precision sums over the decoded weights.
class StoredWeightProduct : public testing::TestWithParam<std::tuple<GgmlType, InstructionSet>> {
protected:
    void SetUp() override
    {
        const auto [type, instructions] = GetParam();
        bytes = storedWeight(type, randomValues(weightRows * weightWidth, 51));
        weight.emplace("w", type, std::vector<std::size_t> {weightRows, weightWidth}, bytes);
        decoded = weight->toMatrix();
    }

    // input·Wᵀ + bias, added to `start`.
    double expected(const Matrix& input, std::size_t row, std::size_t column, const Matrix& start) const
    {
        double sum = start(row, column) + bias[column];
        for (std::size_t i = 0; i < weightWidth; ++i) {
            sum += static_cast<double>(input(row, i)) * decoded(column, i);
        }
        return sum;
    }

    std::vector<std::byte> bytes;
    std::optional<GgmlTensor> weight;
    Matrix decoded;
    const std::vector<float> bias = randomValues(weightRows, 52);
};

TEST_P(StoredWeightProduct, ReplacesOrAddsToTheOutputWithTheBias)
{
    const InstructionSet instructions = std::get<1>(GetParam());
    const Matrix input(3, weightWidth, randomValues(3 * weightWidth, 53));
    const Matrix start(3, weightRows, randomValues(3 * weightRows, 54));
    const Matrix zero(3, weightRows);

    Matrix replaced = start;
    Matrix added = start;
    Matrix throughGelu = start;
    multiplyStoredWeight(input, *weight, bias, replaced, ProductOutput::replace, instructions);
    multiplyStoredWeight(input, *weight, bias, added, ProductOutput::add, instructions);
    multiplyStoredWeight(input, *weight, bias, throughGelu, ProductOutput::gelu, instructions);

    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < weightRows; ++column) {
            const double product = expected(input, row, column, zero);
            ASSERT_NEAR(replaced(row, column), product, 1e-4) << row << ", " << column;
            ASSERT_NEAR(added(row, column), expected(input, row, column, start), 1e-4) << row << ", " << column;
            ASSERT_NEAR(throughGelu(row, column), 0.5 * product * (1.0 + std::erf(product / std::sqrt(2.0))), 1e-4)
                << row << ", " << column;
        }
    }
}

// Several weights of one input, shared out together among the threads of a region with shares
// that cut across a product, give what each gives alone.
TEST_P(StoredWeightProduct, SeveralWeightsOfOneInputGiveWhatEachGivesAlone)
{
    const InstructionSet instructions = std::get<1>(GetParam());
    const std::vector<std::byte> fewBytes = storedWeight(GgmlType::f32, randomValues(5 * weightWidth, 57));
    const GgmlTensor few("few", GgmlType::f32, {5, weightWidth}, fewBytes);
    const Matrix input(2, weightWidth, randomValues(2 * weightWidth, 58));
    const Matrix start(2, weightRows, randomValues(2 * weightRows, 59));
    Matrix manyAlone = start;
    Matrix fewAlone(2, 5);
    multiplyStoredWeight(input, *weight, bias, manyAlone, ProductOutput::add, instructions);
    multiplyStoredWeight(input, few, {}, fewAlone, ProductOutput::gelu, instructions);

    const int original = numericThreadCount();
    setNumericThreadCount(3);
    Matrix many = start;
    Matrix fewTogether(2, 5);
    const StoredWeightOutput products[] = {{&*weight, bias, many, ProductOutput::add},
                                           {&few, {}, fewTogether, ProductOutput::gelu}};
    onNumericThreads(true, [&] { multiplyStoredWeights(input, products, instructions); });
    setNumericThreadCount(original);

    for (std::size_t i = 0; i < many.values().size(); ++i) {
        ASSERT_EQ(many.values()[i], manyAlone.values()[i]) << i;
    }
    for (std::size_t i = 0; i < fewTogether.values().size(); ++i) {
        ASSERT_EQ(fewTogether.values()[i], fewAlone.values()[i]) << i;
    }
}

// Inside a region that runs the numeric threads, the product shares its rows among them: each
// output is added to exactly once, as it is when the product runs alone.
TEST_P(StoredWeightProduct, SharesItsRowsAmongTheThreadsOfTheCallersRegion)
{
    const InstructionSet instructions = std::get<1>(GetParam());
    const int original = numericThreadCount();
    setNumericThreadCount(3);
    const Matrix input(2, weightWidth, randomValues(2 * weightWidth, 55));
    Matrix alone(2, weightRows);
    Matrix shared(2, weightRows);

    multiplyStoredWeight(input, *weight, bias, alone, ProductOutput::add, instructions);
    int teamSize = 0;
    onNumericThreads(true, [&] {
#pragma omp single
        teamSize = omp_get_num_threads();
        multiplyStoredWeight(input, *weight, bias, shared, ProductOutput::add, instructions);
    });
    setNumericThreadCount(original);

    EXPECT_EQ(teamSize, 3);
    EXPECT_EQ(shared.values().size(), alone.values().size());
    for (std::size_t i = 0; i < alone.values().size(); ++i) {
        ASSERT_EQ(shared.values()[i], alone.values()[i]) << i;
    }
}

// A run of a weight's rows on the calling thread alone (one attention head's projection) gives
// those columns of the whole product, its own part of the bias included.
TEST_P(StoredWeightProduct, RowsOnTheCallingThreadGiveThoseColumnsOfTheWholeProduct)
{
    const InstructionSet instructions = std::get<1>(GetParam());
    const Matrix input(2, weightWidth, randomValues(2 * weightWidth, 60));
    Matrix whole(2, weightRows);
    multiplyStoredWeight(input, *weight, bias, whole, ProductOutput::replace, instructions);

    constexpr std::size_t firstRow = 17;
    constexpr std::size_t rowCount = 30;
    Matrix part(2, rowCount);
    multiplyStoredRows(input, *weight, firstRow, bias, part, ProductOutput::replace, instructions);
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t column = 0; column < rowCount; ++column) {
            ASSERT_EQ(part(row, column), whole(row, firstRow + column)) << row << ", " << column;
        }
    }
}

// A weight with a row for each token of a vocabulary, whose last rows the threads take in pieces
// as they come free: each output is added to exactly once, as when one thread runs every row.
TEST(StoredWeightProductTail, EveryRowOfALargeWeightIsAddedOnce)
{
    constexpr std::size_t rows = 9000;
    const std::vector<std::byte> bytes = storedWeight(GgmlType::f32, randomValues(rows * 32, 61));
    const GgmlTensor weight("vocabulary", GgmlType::f32, {rows, 32}, bytes);
    const Matrix input(1, 32, randomValues(32, 62));
    const Matrix start(1, rows, randomValues(rows, 63));
    Matrix oneThread = start;
    multiplyStoredRows(input, weight, 0, {}, oneThread, ProductOutput::add);

    const int original = numericThreadCount();
    setNumericThreadCount(3);
    Matrix shared = start;
    onNumericThreads(true, [&] { multiplyStoredWeight(input, weight, {}, shared, ProductOutput::add); });
    setNumericThreadCount(original);

    for (std::size_t i = 0; i < rows; ++i) {
        ASSERT_EQ(shared.values()[i], oneThread.values()[i]) << i;
    }
}

TEST(StoredWeightProductShapes, MismatchedShapesOrBiasAreRefused)
{
    const std::vector<float> values = randomValues(4 * 32, 56);
    const std::vector<std::byte> bytes = storedWeight(GgmlType::f32, values);
    const GgmlTensor weight("w", GgmlType::f32, {4, 32}, bytes);
    const Matrix input(1, 32);
    Matrix output(1, 4);
    const std::vector<float> shortBias(3);
    EXPECT_THROW(multiplyStoredWeight(Matrix(1, 31), weight, {}, output), std::invalid_argument);
    EXPECT_THROW(multiplyStoredWeight(input, weight, {}, Matrix(2, 4).view()), std::invalid_argument);
    EXPECT_THROW(multiplyStoredWeight(input, weight, shortBias, output), std::invalid_argument);
    EXPECT_THROW(multiplyStoredRows(input, weight, 2, {}, Matrix(1, 3).view()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(TypesAndForms, StoredWeightProduct,
                         testing::Combine(testing::Values(GgmlType::f32, GgmlType::f16, GgmlType::q8_0, GgmlType::q4_0),
                                          testing::ValuesIn(usableInstructionSets())),
                         [](const auto& info) {
                             return std::string(ggmlTypeName(std::get<0>(info.param))) + "_"
                                 + instructionSetName(std::get<1>(info.param));
                         });

} // namespace
