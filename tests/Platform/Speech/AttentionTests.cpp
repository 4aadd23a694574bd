#include "Platform/Speech/Attention.h"
#include "Platform/Speech/KeyStretchAttention.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/SpeechTestData.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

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

// A head at a time on the calling thread, as a decoder step's self-attention gives each thread
// whole heads.
TEST_P(Attention, EachHeadAloneMatchesTheDefinition)
{
    const AttentionCase& c = GetParam();
    const std::size_t headWidth = c.width / c.heads;
    const Matrix q(c.queries, c.width, randomValues(c.queries * c.width, 31, 2.0f));
    const Matrix k(c.keys, c.width, randomValues(c.keys * c.width, 32, 2.0f));
    const Matrix v(c.keys, c.width, randomValues(c.keys * c.width, 33));
    Matrix output(c.queries, c.width);
    std::vector<float> scores;

    for (std::size_t first = 0; first < c.width; first += headWidth) {
        attendOneHead(q.view().columnBlock(first, headWidth), k, v, first, c.mask,
                      output.view().columnBlock(first, headWidth), scores);
    }

    expectNear(output, referenceAttention(q, k, v, c.heads, c.mask));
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

// A head's keys cut into stretches, each attended alone and then joined by its log sum, give the
// attention over all of them: stretches of one key, uneven ones, and a single whole one.
TEST(AttentionInStretchesOfKeys, JoinedStretchesMatchTheDefinition)
{
    struct StretchCase {
        std::size_t queries, keys, width, heads, stretches;
    };
    for (const StretchCase c : {StretchCase {1, 1500, 64, 4, 5}, StretchCase {3, 60, 32, 4, 7},
                                StretchCase {2, 5, 16, 2, 5}, StretchCase {1, 40, 16, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys in " << c.stretches);
        const std::size_t headWidth = c.width / c.heads;
        const Matrix q(c.queries, c.width, randomValues(c.queries * c.width, 31, 2.0f));
        const HalfMatrix k(Matrix(c.keys, c.width, randomValues(c.keys * c.width, 32, 2.0f)), c.heads);
        const HalfMatrix v(Matrix(c.keys, c.width, randomValues(c.keys * c.width, 33)), c.heads);
        Matrix output(c.queries, c.width);
        Matrix stretchOutputs(c.stretches, headWidth);
        Matrix logSums(c.stretches, c.queries);
        std::vector<float> scores;

        for (std::size_t first = 0; first < c.width; first += headWidth) {
            std::vector<Matrix> mixed(c.stretches, Matrix(c.queries, headWidth));
            for (std::size_t stretch = 0; stretch < c.stretches; ++stretch) {
                const MatrixView sums(logSums.row(stretch).data(), c.queries, 1);
                attendOneHeadToKeys(q.view().columnBlock(first, headWidth), k, v, first, c.keys * stretch / c.stretches,
                                    c.keys * (stretch + 1) / c.stretches, mixed[stretch], sums, scores);
            }
            for (std::size_t query = 0; query < c.queries; ++query) {
                std::vector<float> sums;
                for (std::size_t stretch = 0; stretch < c.stretches; ++stretch) {
                    std::copy_n(mixed[stretch].row(query).data(), headWidth, stretchOutputs.row(stretch).data());
                    sums.push_back(logSums(stretch, query));
                }
                joinKeyStretches(sums, stretchOutputs, output.view().row(query).subspan(first, headWidth));
            }
        }

        expectNear(output, referenceAttention(q, k.toMatrix(), v.toMatrix(), c.heads, AttentionMask::none));
    }
}

// A decoder step's cross-attention on a team: each thread of the region takes stretches of keys,
// projecting their head's queries itself, and whichever finishes a head's last joins it. The same
// scratch serves step after step, and every team size gives the same numbers as one thread alone.
TEST(AttentionInStretchesOfKeys, EveryTeamGivesTheSameNumbersAsTheDefinition)
{
    constexpr std::size_t queries = 2, keys = 1500, width = 64, heads = 2;
    const Matrix q(queries, width, randomValues(queries * width, 31, 2.0f));
    const HalfMatrix k(Matrix(keys, width, randomValues(keys * width, 32, 2.0f)), heads);
    const HalfMatrix v(Matrix(keys, width, randomValues(keys * width, 33)), heads);
    KeyStretchAttention attention;
    attention.reserve(queries, heads, width / heads, keys);
    const auto projectHead = [&](std::size_t firstColumn, MatrixView headQueries) {
        for (std::size_t row = 0; row < queries; ++row) {
            std::copy_n(q.row(row).data() + firstColumn, headQueries.columns(), headQueries.row(row).data());
        }
    };
    Matrix alone(queries, width);
    attention.attend(queries, projectHead, k, v, heads, alone);
    expectNear(alone, referenceAttention(q, k.toMatrix(), v.toMatrix(), heads, AttentionMask::none));

    const int original = numericThreadCount();
    for (const int team : {3, 8, 8}) {
        SCOPED_TRACE(team);
        setNumericThreadCount(team);
        Matrix output(queries, width);
        onNumericThreads(true, [&] { attention.attend(queries, projectHead, k, v, heads, output); });
        EXPECT_EQ(output.values().size(), alone.values().size());
        EXPECT_TRUE(std::equal(output.values().begin(), output.values().end(), alone.values().begin()));
    }
    setNumericThreadCount(original);
}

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
