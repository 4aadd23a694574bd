#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/SpeechTestData.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

Matrix randomMatrix(std::size_t rows, std::size_t columns, std::uint32_t seed)
{
    return Matrix(rows, columns, randomValues(rows * columns, seed));
}

double element(ConstMatrixView matrix, Transpose transpose, std::size_t row, std::size_t column)
{
    return transpose == Transpose::yes ? matrix(column, row) : matrix(row, column);
}

struct ProductCase {
    const char* name;
    std::size_t m, n, k;
    Transpose transposeA, transposeB;
    float alpha, beta;
};

class MatrixProduct : public testing::TestWithParam<ProductCase> { };

// Operands are column blocks inside wider matrices, as attention heads are, so the row strides
// reach OpenBLAS too.
TEST_P(MatrixProduct, MatchesADoublePrecisionProduct)
{
    const ProductCase& c = GetParam();
    const std::size_t aRows = c.transposeA == Transpose::yes ? c.k : c.m;
    const std::size_t aColumns = c.transposeA == Transpose::yes ? c.m : c.k;
    const std::size_t bRows = c.transposeB == Transpose::yes ? c.n : c.k;
    const std::size_t bColumns = c.transposeB == Transpose::yes ? c.k : c.n;
    const Matrix wideA = randomMatrix(aRows, aColumns + 3, 1);
    const Matrix wideB = randomMatrix(bRows, bColumns + 5, 2);
    Matrix wideC = randomMatrix(c.m, c.n + 2, 3);
    const Matrix originalC = wideC;

    const ConstMatrixView a = wideA.view().columnBlock(1, aColumns);
    const ConstMatrixView b = wideB.view().columnBlock(2, bColumns);
    multiply(a, c.transposeA, b, c.transposeB, wideC.view().columnBlock(1, c.n), c.alpha, c.beta);

    for (std::size_t row = 0; row < c.m; ++row) {
        for (std::size_t column = 0; column < c.n; ++column) {
            double sum = 0.0;
            for (std::size_t i = 0; i < c.k; ++i) {
                sum += element(a, c.transposeA, row, i) * element(b, c.transposeB, i, column);
            }
            const double expected = c.alpha * sum + c.beta * originalC(row, column + 1);
            ASSERT_NEAR(wideC(row, column + 1), expected, 1e-4 * (1.0 + std::sqrt(static_cast<double>(c.k))))
                << row << ", " << column;
        }
        EXPECT_EQ(wideC(row, 0), originalC(row, 0)) << "column outside the block changed";
        EXPECT_EQ(wideC(row, c.n + 1), originalC(row, c.n + 1)) << "column outside the block changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MatrixProduct,
    testing::Values(ProductCase {"Plain", 7, 5, 9, Transpose::no, Transpose::no, 1.0f, 0.0f},
                    ProductCase {"LinearLayer", 33, 17, 64, Transpose::no, Transpose::yes, 1.0f, 0.0f},
                    ProductCase {"TransposedLeft", 6, 8, 10, Transpose::yes, Transpose::no, 1.0f, 0.0f},
                    ProductCase {"BothTransposed", 4, 3, 5, Transpose::yes, Transpose::yes, 1.0f, 0.0f},
                    ProductCase {"ScaledAndAccumulated", 12, 11, 13, Transpose::no, Transpose::yes, 0.125f, 1.0f},
                    ProductCase {"SingleRow", 1, 200, 48, Transpose::no, Transpose::yes, 1.0f, 0.0f},
                    ProductCase {"EmptyInnerDimensionScalesC", 3, 4, 0, Transpose::no, Transpose::no, 1.0f, 0.5f}),
    [](const testing::TestParamInfo<ProductCase>& info) { return info.param.name; });

TEST(MatrixProductShapes, MismatchedShapesAreRefused)
{
    const Matrix a(3, 4);
    const Matrix b(5, 6);
    Matrix c(3, 6);
    EXPECT_THROW(multiply(a, Transpose::no, b, Transpose::no, c), std::invalid_argument);
    const Matrix weights(5, 4);
    EXPECT_THROW(multiply(a, Transpose::no, weights, Transpose::yes, c), std::invalid_argument);
}

} // namespace
