#include "Platform/Speech/Attention.h"

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Softmax.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Speech {

namespace {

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

} // namespace

void attention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values, std::size_t headCount,
               AttentionMask mask, MatrixView output)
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
        return;
    }
    if (keys.rows() == 0) {
        throw std::invalid_argument("Attention needs at least one key");
    }

    const std::size_t headWidth = width / headCount;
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
