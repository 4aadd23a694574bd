#include "Platform/Speech/Numeric/AddInPlace.h"

#include "Platform/Speech/NumericThreads.h"

#include <stdexcept>

namespace Speech {

void addInPlace(MatrixView target, ConstMatrixView addend)
{
    if (target.rows() != addend.rows() || target.columns() != addend.columns()) {
        throw std::invalid_argument("Matrices to add differ in shape");
    }
    const auto rowCount = static_cast<std::ptrdiff_t>(target.rows());
    useNumericThreadCountOnThisThread();
#pragma omp parallel for schedule(static) if (rowCount >= 64)
    for (std::ptrdiff_t row = 0; row < rowCount; ++row) {
        const std::span<float> to = target.row(static_cast<std::size_t>(row));
        const std::span<const float> from = addend.row(static_cast<std::size_t>(row));
        for (std::size_t column = 0; column < to.size(); ++column) {
            to[column] += from[column];
        }
    }
}

} // namespace Speech
