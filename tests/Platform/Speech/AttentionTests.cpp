#include "Platform/Speech/Attention.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/SpeechTestData.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

// One head at a time in double precision; a causal query sees keys up to its own position,
// counted from the end of the key sequence.
Matrix referenceAttention(const Matrix& q, const Matrix& k, const Matrix& v, std::size_t heads, AttentionMask mask)
{
    const std::size_t width = q.columns();
    const std::size_t headWidth = width / heads;
    Matrix output(q.rows(), width);
    for (std::size_t head = 0; head < heads; ++head) {
        const std::size_t first = head * headWidth;
        for (std::size_t query = 0; query < q.rows(); ++query) {
            const std::size_t visible = mask == AttentionMask::causal ? k.rows() - q.rows() + query + 1 : k.rows();
            std::vector<double> scores(visible);
            double maximum = -1e300;
            for (std::size_t key = 0; key < visible; ++key) {
                double dot = 0.0;
                for (std::size_t i = 0; i < headWidth; ++i) {
                    dot += static_cast<double>(q(query, first + i)) * k(key, first + i);
                }
                scores[key] = dot / std::sqrt(static_cast<double>(headWidth));
                maximum = std::max(maximum, scores[key]);
            }
            double sum = 0.0;
            for (double& score : scores) {
                score = std::exp(score - maximum);
                sum += score;
            }
            for (std::size_t i = 0; i < headWidth; ++i) {
                double value = 0.0;
                for (std::size_t key = 0; key < visible; ++key) {
                    value += scores[key] / sum * v(key, first + i);
                }
                output(query, first + i) = static_cast<float>(value);
            }
        }
    }
    return output;
}

struct AttentionCase {
    const char* name;
    std::size_t queries, keys, width, heads;
    AttentionMask mask;
};

class Attention : public testing::TestWithParam<AttentionCase> { };

void expectNear(const Matrix& output, const Matrix& expected)
{
    for (std::size_t row = 0; row < output.rows(); ++row) {
        for (std::size_t column = 0; column < output.columns(); ++column) {
            ASSERT_NEAR(output(row, column), expected(row, column), 2e-5) << row << ", " << column;
        }
    }
}

TEST_P(Attention, MatchesTheDefinition)
{
    const AttentionCase& c = GetParam();
    const Matrix q(c.queries, c.width, randomValues(c.queries * c.width, 31, 2.0f));
    const Matrix k(c.keys, c.width, randomValues(c.keys * c.width, 32, 2.0f));
    const Matrix v(c.keys, c.width, randomValues(c.keys * c.width, 33));
    Matrix output(c.queries, c.width);

    attention(q, k, v, c.heads, c.mask, output);

    expectNear(output, referenceAttention(q, k, v, c.heads, c.mask));
}

// Keys and values in half precision give the definition's result for the halves' values, stored
// whole or a head's columns together.
TEST_P(Attention, OverHalfPrecisionMatchesTheDefinition)
{
    const AttentionCase& c = GetParam();
    const Matrix q(c.queries, c.width, randomValues(c.queries * c.width, 31, 2.0f));
    for (const std::size_t blocks : {std::size_t {1}, c.heads}) {
        const HalfMatrix k(Matrix(c.keys, c.width, randomValues(c.keys * c.width, 32, 2.0f)), blocks);
        const HalfMatrix v(Matrix(c.keys, c.width, randomValues(c.keys * c.width, 33)), blocks);
        Matrix output(c.queries, c.width);

        attention(q, k, v, c.heads, c.mask, output);

        SCOPED_TRACE(blocks);
        expectNear(output, referenceAttention(q, k.toMatrix(), v.toMatrix(), c.heads, c.mask));
    }
}

// A head at a time on the calling thread, as a decoder step gives each thread whole heads, over
// float keys and over halves with each head's columns together.
TEST_P(Attention, EachHeadAloneMatchesTheDefinition)
{
    const AttentionCase& c = GetParam();
    const std::size_t headWidth = c.width / c.heads;
    const Matrix q(c.queries, c.width, randomValues(c.queries * c.width, 31, 2.0f));
    const Matrix k(c.keys, c.width, randomValues(c.keys * c.width, 32, 2.0f));
    const Matrix v(c.keys, c.width, randomValues(c.keys * c.width, 33));
    const HalfMatrix halfK(k, c.heads);
    const HalfMatrix halfV(v, c.heads);
    Matrix fromFloats(c.queries, c.width);
    Matrix fromHalves(c.queries, c.width);
    std::vector<float> scores;

    for (std::size_t first = 0; first < c.width; first += headWidth) {
        const ConstMatrixView queries = q.view().columnBlock(first, headWidth);
        attendOneHead(queries, k, v, first, c.mask, fromFloats.view().columnBlock(first, headWidth), scores);
        attendOneHead(queries, halfK, halfV, first, c.mask, fromHalves.view().columnBlock(first, headWidth), scores);
    }

    expectNear(fromFloats, referenceAttention(q, k, v, c.heads, c.mask));
    expectNear(fromHalves, referenceAttention(q, halfK.toMatrix(), halfV.toMatrix(), c.heads, c.mask));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Attention,
    testing::Values(AttentionCase {"EncoderSelf", 40, 40, 48, 6, AttentionMask::none},
                    AttentionCase {"DecoderCross", 5, 60, 32, 4, AttentionMask::none},
                    AttentionCase {"DecoderPrompt", 9, 9, 32, 2, AttentionMask::causal},
                    AttentionCase {"DecoderStepAfterPast", 1, 12, 32, 2, AttentionMask::causal},
                    AttentionCase {"DecoderStepOverLongAudio", 1, 1500, 64, 4, AttentionMask::none},
                    AttentionCase {"DecoderQueriesAfterPast", 3, 12, 16, 1, AttentionMask::causal},
                    AttentionCase {"LongPromptInBlocksAfterPast", 70, 80, 32, 2, AttentionMask::causal}),
    [](const testing::TestParamInfo<AttentionCase>& info) { return info.param.name; });

TEST(AttentionShapes, WidthThatDoesNotSplitIntoHeadsIsRefused)
{
    const Matrix q(2, 10);
    Matrix output(2, 10);
    EXPECT_THROW(attention(q, q, q, 3, AttentionMask::none, output), std::invalid_argument);
}

TEST(AttentionShapes, HeadsStraddlingTheBlocksOfHalvesAreRefused)
{
    const Matrix q(1, 12);
    const HalfMatrix inThrees(Matrix(4, 12), 3);
    Matrix output(1, 12);
    EXPECT_THROW(attention(q, inThrees, inThrees, 2, AttentionMask::none, output), std::invalid_argument);
}

} // namespace
