#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"
#include "Platform/Speech/SpeechTestData.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using namespace Speech;

namespace {

// The matrix rounds as the scalar conversion does, whichever form this processor runs, including
// ties, subnormals and overflow, in rows long enough to be split across threads.
TEST(HalfMatrix, RoundsEachValueToTheNearestHalf)
{
    std::vector<float> values = randomValues(99 * 21, 41, 4.0f);
    const float edges[] = {1.0f + 0x1p-11f, 65519.0f,     65520.0f,
                           -1e9f,           3 * 0x1p-25f, 1e-6f,
                           -0.0f,           0.0f,         std::numeric_limits<float>::infinity()};
    std::copy(std::begin(edges), std::end(edges), values.begin());
    const Matrix floats(99, 21, values);

    for (const std::size_t blocks : {1u, 3u, 21u}) {
        const HalfMatrix halves(floats, blocks);
        const Matrix widened = halves.toMatrix();

        ASSERT_EQ(widened.rows(), 99u);
        ASSERT_EQ(widened.columns(), 21u);
        for (std::size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(widened.values()[i], halfToFloat(floatToHalf(values[i]))) << values[i] << " in " << blocks;
        }
    }
}

// A block holds its columns of every row before the next block begins.
TEST(HalfMatrix, StoresEachColumnBlockWhole)
{
    const Matrix floats(2, 4, {1, 2, 3, 4, 5, 6, 7, 8});

    const HalfMatrix halves(floats, 2);

    ASSERT_EQ(halves.blockWidth(), 2u);
    std::uint16_t second[4];
    std::memcpy(second, halves.block(1), sizeof second);
    EXPECT_EQ(halfToFloat(second[0]), 3.0f);
    EXPECT_EQ(halfToFloat(second[1]), 4.0f);
    EXPECT_EQ(halfToFloat(second[2]), 7.0f);
    EXPECT_EQ(halfToFloat(second[3]), 8.0f);
}

TEST(HalfMatrix, ColumnsThatDoNotSplitIntoTheBlocksAreRefused)
{
    const Matrix floats(2, 4);
    EXPECT_THROW(HalfMatrix(floats, 3), std::invalid_argument);
    EXPECT_THROW(HalfMatrix(floats, 0), std::invalid_argument);
}

} // namespace
