#include "Platform/Speech/Attention.h"

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"
#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/NumericCrew.h"
#include "Platform/Speech/Softmax.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// How many numbers one row starts after the one before.
std::size_t headRowStride(ConstMatrixView rows)
{
    return rows.rowStride();
}

std::size_t headRowStride(const HalfMatrix& rows)
{
    return rows.blockWidth();
}

// A head's first column in key or value row `row`, of floats or of halves.
const float* headStart(ConstMatrixView rows, std::size_t firstColumn, std::size_t row)
{
    return rows.data() + row * headRowStride(rows) + firstColumn;
}

const std::byte* headStart(const HalfMatrix& rows, std::size_t firstColumn, std::size_t row)
{
    return rows.block(firstColumn / rows.blockWidth())
        + (row * headRowStride(rows) + firstColumn % rows.blockWidth()) * sizeof(std::uint16_t);
}

// The keys [first, end) that one query attends to.
struct KeyRange {
    std::size_t first;
    std::size_t end;
};

// One query's attention in one head, over `range` of the keys: its scores, their softmax, and the
// values mixed by it into `out`, the head's columns of the output. Answers the softmax's log sum.
template <typename Rows>
float attendOneQuery(const float* query, const Rows& keys, const Rows& values, std::size_t firstColumn,
                     std::size_t headWidth, KeyRange range, float* out, std::vector<float>& scores,
                     InstructionSet instructions)
{
    const std::size_t visible = range.end - range.first;
    scores.resize(std::max(scores.size(), visible));
    const std::span<float> visibleScores = std::span<float>(scores).first(visible);
    rowDots(headStart(keys, firstColumn, range.first), StridedRows {visible, headWidth, headRowStride(keys)}, query,
            scores.data(), instructions);
    const float scale = 1.0f / std::sqrt(static_cast<float>(headWidth));
    for (float& score : visibleScores) {
        score *= scale;
    }
    const float logSum = softmax(visibleScores, instructions);
    std::fill(out, out + headWidth, 0.0f);
    addScaledRows(out, scores.data(), headStart(values, firstColumn, range.first),
                  StridedRows {visible, headWidth, headRowStride(values)}, instructions);
    return logSum;
}

// How many keys the query at `query` of `queryCount` sees: with a causal mask the queries are the
// last positions of the keys.
std::size_t visibleKeys(std::size_t keyCount, std::size_t queryCount, std::size_t query, AttentionMask mask)
{
    return mask == AttentionMask::causal ? keyCount - queryCount + query + 1 : keyCount;
}

// Throws unless one head's queries, keys, values and output fit together under `mask`.
template <typename Rows>
void checkOneHead(ConstMatrixView queries, const Rows& keys, const Rows& values, std::size_t firstColumn,
                  AttentionMask mask, ConstMatrixView output)
{
    const std::size_t headWidth = queries.columns();
    if (output.rows() != queries.rows() || output.columns() != headWidth || keys.rows() != values.rows()
        || firstColumn + headWidth > keys.columns() || keys.columns() != values.columns() || keys.rows() == 0
        || (mask == AttentionMask::causal && queries.rows() > keys.rows())) {
        throw std::invalid_argument("An attention head's queries, keys and output do not fit together");
    }
}

// The same for half-precision keys and values, whose head must also lie in one block of columns.
void checkOneHeadOfHalves(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values,
                          std::size_t firstColumn, ConstMatrixView output)
{
    checkOneHead<HalfMatrix>(queries, keys, values, firstColumn, AttentionMask::none, output);
    if (firstColumn / keys.blockWidth() != (firstColumn + queries.columns() - 1) / keys.blockWidth()
        || firstColumn / values.blockWidth() != (firstColumn + queries.columns() - 1) / values.blockWidth()) {
        throw std::invalid_argument("An attention head must not straddle the column blocks of half-precision keys");
    }
}

// Softmax of each row of a block of scores whose first row is query `firstQuery`, over the keys
// it sees; the keys it does not see get zero.
void normaliseScores(MatrixView scores, std::size_t firstQuery, std::size_t queryCount, AttentionMask mask,
                     InstructionSet instructions)
{
    for (std::size_t row = 0; row < scores.rows(); ++row) {
        const std::span<float> values = scores.row(row);
        const std::size_t visible = visibleKeys(scores.columns(), queryCount, firstQuery + row, mask);
        softmax(values.first(visible), instructions);
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(visible), values.end(), 0.0f);
    }
}

// Queries of many-query attention per task: a block's scores stay in a core's cache between its
// two products and its softmax.
constexpr std::size_t queriesPerBlock = 64;

// Throws for shapes that do not fit together; false when there is no query to attend with.
template <typename Rows>
bool hasWork(ConstMatrixView queries, const Rows& keys, const Rows& values, std::size_t headCount, AttentionMask mask,
             MatrixView output)
{
    const std::size_t width = queries.columns();
    if (headCount == 0 || width % headCount != 0 || keys.columns() != width || values.columns() != width
        || output.columns() != width || keys.rows() != values.rows() || output.rows() != queries.rows()) {
        throw std::invalid_argument("Attention inputs do not share one width divisible by the head count");
    }
    if (mask == AttentionMask::causal && queries.rows() > keys.rows()) {
        throw std::invalid_argument("Causal attention needs at least as many keys as queries");
    }
    if (queries.rows() == 0) {
        return false;
    }
    if (keys.rows() == 0) {
        throw std::invalid_argument("Attention needs at least one key");
    }
    return true;
}

} // namespace

void attention(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values, std::size_t headCount,
               AttentionMask mask, MatrixView output)
{
    if (!hasWork(queries, keys, values, headCount, mask, output)) {
        return;
    }
    const std::size_t headWidth = queries.columns() / headCount;
    if (keys.blockWidth() % headWidth != 0 || values.blockWidth() % headWidth != 0) {
        throw std::invalid_argument("Attention heads must not straddle the column blocks of half-precision keys");
    }
    attention(queries, keys.toMatrix(), values.toMatrix(), headCount, mask, output);
}

void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output)
{
    Matrix scores;
    attention(queries, keys, values, headCount, mask, output, scores);
}

void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output, Matrix& scores)
{
    if (!hasWork(queries, keys, values, headCount, mask, output)) {
        return;
    }
    const std::size_t headWidth = queries.columns() / headCount;
    const float scale = 1.0f / std::sqrt(static_cast<float>(headWidth));
    const std::size_t queryCount = queries.rows();
    const std::size_t blockCount = (queryCount + queriesPerBlock - 1) / queriesPerBlock;
    const MatrixView blocks = threadScratchRows(scores, queriesPerBlock, keys.rows());
    const InstructionSet instructions = bestInstructionSet();
    // Each task's products run on its thread alone: OpenBLAS does not spread work from a region.
    shareOutOnNumericTeam(true, headCount * blockCount, [&](std::size_t begin, std::size_t end) {
        const MatrixView ownBlock = ownScratchRows(blocks, queriesPerBlock);
        for (std::size_t task = begin; task < end; ++task) {
            const std::size_t first = task / blockCount * headWidth;
            const std::size_t firstQuery = task % blockCount * queriesPerBlock;
            const std::size_t rows = std::min(queriesPerBlock, queryCount - firstQuery);
            const MatrixView blockScores = ownBlock.rowBlock(0, rows);
            multiply(queries.rowBlock(firstQuery, rows).columnBlock(first, headWidth), Transpose::no,
                     keys.columnBlock(first, headWidth), Transpose::yes, blockScores, scale);
            normaliseScores(blockScores, firstQuery, queryCount, mask, instructions);
            multiply(blockScores, Transpose::no, values.columnBlock(first, headWidth), Transpose::no,
                     output.rowBlock(firstQuery, rows).columnBlock(first, headWidth));
        }
    });
}

void attendOneHead(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t firstColumn,
                   AttentionMask mask, MatrixView output, std::vector<float>& scores)
{
    const std::size_t headWidth = queries.columns();
    checkOneHead(queries, keys, values, firstColumn, mask, output);
    const InstructionSet instructions = usableInstructionSet(bestInstructionSet());
    for (std::size_t query = 0; query < queries.rows(); ++query) {
        attendOneQuery(queries.row(query).data(), keys, values, firstColumn, headWidth,
                       KeyRange {0, visibleKeys(keys.rows(), queries.rows(), query, mask)}, output.row(query).data(),
                       scores, instructions);
    }
}

void attendOneHeadToKeys(ConstMatrixView queries, const HalfMatrix& keys, const HalfMatrix& values,
                         std::size_t firstColumn, std::size_t firstKey, std::size_t endKey, MatrixView output,
                         MatrixView logSums, std::vector<float>& scores)
{
    checkOneHeadOfHalves(queries, keys, values, firstColumn, output);
    if (firstKey >= endKey || endKey > keys.rows() || logSums.rows() != queries.rows() || logSums.columns() != 1) {
        throw std::invalid_argument("An attention head's stretch of keys is empty or past the last key");
    }
    const InstructionSet instructions = usableInstructionSet(bestInstructionSet());
    for (std::size_t query = 0; query < queries.rows(); ++query) {
        logSums(query, 0) = attendOneQuery(queries.row(query).data(), keys, values, firstColumn, queries.columns(),
                                           KeyRange {firstKey, endKey}, output.row(query).data(), scores, instructions);
    }
}

void joinKeyStretches(std::span<const float> logSums, ConstMatrixView stretchOutputs, std::span<float> output)
{
    if (logSums.size() != stretchOutputs.rows() || logSums.empty() || output.size() != stretchOutputs.columns()) {
        throw std::invalid_argument("The stretches of keys to join do not fit their output");
    }
    const float largest = *std::max_element(logSums.begin(), logSums.end());
    std::fill(output.begin(), output.end(), 0.0f);
    float total = 0.0f;
    for (std::size_t stretch = 0; stretch < logSums.size(); ++stretch) {
        const float weight = std::exp(logSums[stretch] - largest);
        total += weight;
        const std::span<const float> mixed = stretchOutputs.row(stretch);
        for (std::size_t column = 0; column < output.size(); ++column) {
            output[column] += weight * mixed[column];
        }
    }
    for (float& value : output) {
        value /= total;
    }
}

} // namespace Speech
