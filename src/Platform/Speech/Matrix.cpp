#include "Platform/Speech/Matrix.h"

#include <stdexcept>
#include <utility>

namespace Speech {

Matrix::Matrix(std::size_t rows, std::size_t columns)
    : rows_(rows)
    , columns_(columns)
    , values_(rows * columns, 0.0f)
{
}

Matrix::Matrix(std::size_t rows, std::size_t columns, std::vector<float> values)
    : rows_(rows)
    , columns_(columns)
    , values_(std::move(values))
{
    if (values_.size() != rows * columns) {
        throw std::invalid_argument("Matrix values do not fill its shape");
    }
}

MatrixView scratchView(Matrix& scratch, std::size_t rows, std::size_t columns)
{
    if (scratch.values().size() < rows * columns) {
        scratch = Matrix(rows, columns);
    }
    return {scratch.values().data(), rows, columns};
}

} // namespace Speech
