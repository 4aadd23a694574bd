#include "Platform/Speech/Attention.h"

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"
#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Softmax.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// Up to this many queries (a decoder step, a short prompt), the keys are read in stretches of
// whole rows, all heads at once; more queries go through OpenBLAS a head at a time.
constexpr std::size_t fewQueryLimit = 16;
// Keys per stretch: a stretch's rows stay in the second-level cache while its queries use them,
// and the stretches share out evenly among the threads whatever the number of heads.
constexpr std::size_t keysPerStretch = 64;
// Below this many key numbers in all, waking the other threads costs more than it saves.
constexpr std::size_t parallelKeyCount = std::size_t {1} << 14;

// Per query, stretch of keys and head: the softmax over the stretch's keys alone, as its
// log-sum-exp, and the values mixed by it.
struct StretchResults {
    std::size_t stretchCount, headCount, width;
    std::vector<float> logSumExps; // [query][stretch][head]
    std::vector<float> mixed; // [query][stretch][width]

    StretchResults(std::size_t queries, std::size_t stretches, std::size_t heads, std::size_t columns)
        : stretchCount(stretches)
        , headCount(heads)
        , width(columns)
        , logSumExps(queries * stretches * heads, -std::numeric_limits<float>::infinity())
        , mixed(queries * stretches * columns, 0.0f)
    {
    }

    std::size_t slot(std::size_t query, std::size_t stretch) const { return query * stretchCount + stretch; }
};

// A key or value row, of floats or of halves.
const float* rowStart(ConstMatrixView rows, std::size_t index)
{
    return rows.row(index).data();
}

const std::byte* rowStart(const HalfMatrix& rows, std::size_t index)
{
    return rows.row(index);
}

// One query against `keyCount` key rows from `firstKey`: scores per head (already scaled through
// the query), each head's softmax over these keys, and the values mixed by it.
template <typename Rows>
void attendStretch(std::span<const float> scaledQuery, const Rows& keys, const Rows& values, std::size_t firstKey,
                   std::size_t keyCount, std::vector<float>& scores, float* logSumExps, float* mixed,
                   InstructionSet instructions)
{
    const std::size_t headCount = scores.size() / keysPerStretch;
    const Segments heads {headCount, scaledQuery.size() / headCount};
    for (std::size_t key = 0; key < keyCount; ++key) {
        segmentDots(rowStart(keys, firstKey + key), scaledQuery.data(), heads, scores.data() + key, keysPerStretch,
                    instructions);
    }
    for (std::size_t head = 0; head < headCount; ++head) {
        logSumExps[head] = softmax(std::span<float>(scores).subspan(head * keysPerStretch, keyCount), instructions);
    }
    for (std::size_t key = 0; key < keyCount; ++key) {
        addScaledSegments(mixed, scores.data() + key, keysPerStretch, rowStart(values, firstKey + key), heads,
                          instructions);
    }
}

// Joins the stretches' softmaxes into one over all keys, per query and head.
void joinStretches(const StretchResults& results, std::size_t queryCount, MatrixView output)
{
    const std::size_t headWidth = results.width / results.headCount;
    for (std::size_t query = 0; query < queryCount; ++query) {
        for (std::size_t head = 0; head < results.headCount; ++head) {
            float largest = -std::numeric_limits<float>::infinity();
            for (std::size_t stretch = 0; stretch < results.stretchCount; ++stretch) {
                largest =
                    std::max(largest, results.logSumExps[results.slot(query, stretch) * results.headCount + head]);
            }
            const std::span<float> out = output.row(query).subspan(head * headWidth, headWidth);
            std::fill(out.begin(), out.end(), 0.0f);
            float total = 0.0f;
            for (std::size_t stretch = 0; stretch < results.stretchCount; ++stretch) {
                const std::size_t slot = results.slot(query, stretch);
                const float logSumExp = results.logSumExps[slot * results.headCount + head];
                if (logSumExp == -std::numeric_limits<float>::infinity()) {
                    continue; // no key of this stretch is visible to this query
                }
                const float weight = std::exp(logSumExp - largest);
                total += weight;
                const float* mixed = results.mixed.data() + slot * results.width + head * headWidth;
                for (std::size_t i = 0; i < headWidth; ++i) {
                    out[i] += weight * mixed[i];
                }
            }
            for (float& value : out) {
                value /= total;
            }
        }
    }
}

// Attention for a few queries, reading each key and value row once for all heads: the keys are
// cut into stretches that the threads share, and the stretches' softmaxes are joined at the end.
template <typename Rows>
void attendFewQueries(ConstMatrixView queries, const Rows& keys, const Rows& values, std::size_t headCount,
                      AttentionMask mask, MatrixView output)
{
    const std::size_t width = queries.columns();
    const std::size_t queryCount = queries.rows();
    const float scale = 1.0f / std::sqrt(static_cast<float>(width / headCount));
    Matrix scaledQueries(queryCount, width);
    for (std::size_t query = 0; query < queryCount; ++query) {
        std::transform(queries.row(query).begin(), queries.row(query).end(), scaledQueries.row(query).begin(),
                       [scale](float value) { return value * scale; });
    }
    const std::size_t firstQueryPosition = keys.rows() - queryCount;
    const std::size_t stretchCount = (keys.rows() + keysPerStretch - 1) / keysPerStretch;
    StretchResults results(queryCount, stretchCount, headCount, width);
    const InstructionSet instructions = usableInstructionSet(bestInstructionSet());
    useNumericThreadCountOnThisThread();
#pragma omp parallel if (keys.rows() * width >= parallelKeyCount)
    {
        std::vector<float> scores(headCount * keysPerStretch);
#pragma omp for schedule(dynamic, 1)
        for (std::ptrdiff_t stretch = 0; stretch < static_cast<std::ptrdiff_t>(stretchCount); ++stretch) {
            const std::size_t firstKey = static_cast<std::size_t>(stretch) * keysPerStretch;
            for (std::size_t query = 0; query < queryCount; ++query) {
                const std::size_t visible =
                    mask == AttentionMask::causal ? firstQueryPosition + query + 1 : keys.rows();
                if (visible <= firstKey) {
                    continue;
                }
                const std::size_t slot = results.slot(query, static_cast<std::size_t>(stretch));
                attendStretch(scaledQueries.row(query), keys, values, firstKey,
                              std::min(keysPerStretch, visible - firstKey), scores,
                              results.logSumExps.data() + slot * headCount, results.mixed.data() + slot * width,
                              instructions);
            }
        }
    }
    joinStretches(results, queryCount, output);
}

void normaliseScores(Matrix& scores, AttentionMask mask)
{
    const std::size_t keyCount = scores.columns();
    const std::size_t firstQueryPosition = keyCount - scores.rows();
    const auto rowCount = static_cast<std::ptrdiff_t>(scores.rows());
    const InstructionSet instructions = bestInstructionSet();
#pragma omp parallel for schedule(static) if (rowCount >= 16)
    for (std::ptrdiff_t query = 0; query < rowCount; ++query) {
        const std::span<float> row = scores.row(static_cast<std::size_t>(query));
        const std::size_t visible =
            mask == AttentionMask::causal ? firstQueryPosition + static_cast<std::size_t>(query) + 1 : keyCount;
        softmax(row.first(visible), instructions);
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(visible), row.end(), 0.0f);
    }
}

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
    if (queries.rows() <= fewQueryLimit) {
        attendFewQueries(queries, keys, values, headCount, mask, output);
    } else {
        attention(queries, keys.toMatrix(), values.toMatrix(), headCount, mask, output);
    }
}

void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output)
{
    if (!hasWork(queries, keys, values, headCount, mask, output)) {
        return;
    }
    if (queries.rows() <= fewQueryLimit) {
        attendFewQueries(queries, keys, values, headCount, mask, output);
        return;
    }
    const std::size_t headWidth = queries.columns() / headCount;
    const float scale = 1.0f / std::sqrt(static_cast<float>(headWidth));
    Matrix scores(queries.rows(), keys.rows());
    useNumericThreadCountOnThisThread();
    for (std::size_t head = 0; head < headCount; ++head) {
        const std::size_t first = head * headWidth;
        multiply(queries.columnBlock(first, headWidth), Transpose::no, keys.columnBlock(first, headWidth),
                 Transpose::yes, scores, scale);
        normaliseScores(scores, mask);
        multiply(scores, Transpose::no, values.columnBlock(first, headWidth), Transpose::no,
                 output.columnBlock(first, headWidth));
    }
}

} // namespace Speech
