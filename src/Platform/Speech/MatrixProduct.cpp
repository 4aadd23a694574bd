#include "Platform/Speech/MatrixProduct.h"

#include "Platform/Speech/NumericCrew.h"

#include <algorithm>
#include <cblas.h>
#include <climits>
#include <omp.h>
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

// The pieces a product is cut into, of at most this many rows and columns of c. Each is one
// thread's whole product of its rows and columns, so a value of c is summed the same way whatever
// the size of the team that shares the pieces out; OpenBLAS's own threads cut a product by their
// number, which changed a transcription with the team. Small enough that eight threads share an
// encoder's products evenly and a thread the system holds back leaves its pieces to the others,
// large enough that packing each piece's operands costs little beside its arithmetic.
constexpr std::size_t pieceRows = 128;
constexpr std::size_t pieceColumns = 128;

// Below this many multiplications, a product runs on the calling thread alone.
constexpr std::size_t parallelMultiplications = std::size_t {1} << 20;

std::size_t pieceCount(std::size_t length, std::size_t piece)
{
    return (length + piece - 1) / piece;
}

// The start of row `row` and column `column` of op(matrix) in its storage.
const float* operandAt(ConstMatrixView matrix, Transpose transpose, std::size_t row, std::size_t column)
{
    return transpose == Transpose::yes ? matrix.data() + column * matrix.rowStride() + row
                                       : matrix.data() + row * matrix.rowStride() + column;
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
    const blasint depth = blasSize(left.columns);
    const blasint strideA = leadingDimension(a);
    const blasint strideB = leadingDimension(b);
    const blasint strideC = leadingDimension(c);
    const std::size_t rowPieces = pieceCount(c.rows(), pieceRows);
    const auto pieces = static_cast<std::ptrdiff_t>(rowPieces * pieceCount(c.columns(), pieceColumns));
    // OpenBLAS runs a product called from a thread of a parallel region on that thread alone.
    const auto multiplyPiece = [&](std::ptrdiff_t piece) {
        const std::size_t row = static_cast<std::size_t>(piece) % rowPieces * pieceRows;
        const std::size_t column = static_cast<std::size_t>(piece) / rowPieces * pieceColumns;
        cblas_sgemm(CblasRowMajor, blasTranspose(transposeA), blasTranspose(transposeB),
                    static_cast<blasint>(std::min(pieceRows, c.rows() - row)),
                    static_cast<blasint>(std::min(pieceColumns, c.columns() - column)), depth, alpha,
                    operandAt(a, transposeA, row, 0), strideA, operandAt(b, transposeB, 0, column), strideB, beta,
                    c.data() + row * c.rowStride() + column, strideC);
    };
    // A product asked for from inside a region is that thread's own task (one attention head, one
    // tile of a layer's outputs), as is a small one. Outside a region OpenBLAS would cut each
    // piece by this thread's count; inside one, the count is already the thread's alone.
    const bool inRegion = NumericRegionMembership::ofThisThread() || omp_in_parallel() != 0;
    if (!inRegion && (pieces == 1 || c.rows() * c.columns() * left.columns < parallelMultiplications)) {
        omp_set_num_threads(1);
        for (std::ptrdiff_t piece = 0; piece < pieces; ++piece) {
            multiplyPiece(piece);
        }
        useNumericThreadCountOnThisThread();
        return;
    }
    shareOutOnNumericTeam(true, static_cast<std::size_t>(pieces), [&](std::size_t first, std::size_t end) {
        for (std::size_t piece = first; piece < end; ++piece) {
            multiplyPiece(static_cast<std::ptrdiff_t>(piece));
        }
    });
}

} // namespace Speech
