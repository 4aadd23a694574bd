#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"
#include "Platform/Speech/SpeechTestData.h"

#include <gtest/gtest.h>
#include <limits>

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

    const HalfMatrix halves(floats);
    const Matrix widened = halves.toMatrix();

    ASSERT_EQ(widened.rows(), 99u);
    ASSERT_EQ(widened.columns(), 21u);
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(widened.values()[i], halfToFloat(floatToHalf(values[i]))) << values[i];
    }
}

} // namespace
