#include "Platform/Speech/Numeric/AddInPlace.h"

#include "Platform/Speech/NumericCrew.h"

#include <stdexcept>

namespace Speech {

void addInPlace(MatrixView target, ConstMatrixView addend)
{
    if (target.rows() != addend.rows() || target.columns() != addend.columns()) {
        throw std::invalid_argument("Matrices to add differ in shape");
    }
    shareOutOnNumericTeam(target.rows() >= 64, target.rows(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const std::span<float> to = target.row(row);
            const std::span<const float> from = addend.row(row);
            for (std::size_t column = 0; column < to.size(); ++column) {
                to[column] += from[column];
            }
        }
    });
}

} // namespace Speech
