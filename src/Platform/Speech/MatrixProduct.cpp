#include "Platform/Speech/MatrixProduct.h"

#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <cblas.h>
#include <climits>
#include <stdexcept>

namespace Speech {

namespace {

struct Operand {
    std::size_t rows;
    std::size_t columns;
};

Operand operand(ConstMatrixView matrix, Transpose transpose)
{
    return transpose == Transpose::yes ? Operand {matrix.columns(), matrix.rows()}
                                       : Operand {matrix.rows(), matrix.columns()};
}

blasint blasSize(std::size_t value)
{
    if (value > static_cast<std::size_t>(INT_MAX)) {
        throw std::invalid_argument("Matrix too large for the matrix product");
    }
    return static_cast<blasint>(value);
}

CBLAS_TRANSPOSE blasTranspose(Transpose transpose)
{
    return transpose == Transpose::yes ? CblasTrans : CblasNoTrans;
}

// BLAS asks for a leading dimension of at least one even when a matrix is empty.
blasint leadingDimension(ConstMatrixView matrix)
{
    return blasSize(std::max<std::size_t>(1, matrix.rowStride()));
}

} // namespace

void multiply(ConstMatrixView a, Transpose transposeA, ConstMatrixView b, Transpose transposeB, MatrixView c,
              float alpha, float beta)
{
    const Operand left = operand(a, transposeA);
    const Operand right = operand(b, transposeB);
    if (left.columns != right.rows || c.rows() != left.rows || c.columns() != right.columns) {
        throw std::invalid_argument("Matrix product shapes do not match");
    }
    if (c.rows() == 0 || c.columns() == 0) {
        return;
    }
    if (left.columns == 0) {
        for (std::size_t row = 0; row < c.rows(); ++row) {
            for (float& value : c.row(row)) {
                value = beta == 0.0f ? 0.0f : beta * value;
            }
        }
        return;
    }
    useNumericThreadCountOnThisThread();
    cblas_sgemm(CblasRowMajor, blasTranspose(transposeA), blasTranspose(transposeB), blasSize(left.rows),
                blasSize(right.columns), blasSize(left.columns), alpha, a.data(), leadingDimension(a), b.data(),
                leadingDimension(b), beta, c.data(), leadingDimension(c));
}

} // namespace Speech
