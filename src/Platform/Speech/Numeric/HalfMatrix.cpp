#include "Platform/Speech/Numeric/HalfMatrix.h"

#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/InstructionSet.h"
#include "Platform/Speech/NumericCrew.h"

#include <immintrin.h>
#include <stdexcept>
#include <string>

namespace Speech {

namespace {

void roundRowScalar(const float* from, std::uint16_t* to, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = floatToHalf(from[i]);
    }
}

__attribute__((target("avx2,fma,f16c"))) void roundRowAvx2(const float* from, std::uint16_t* to, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m128i halves = _mm256_cvtps_ph(_mm256_loadu_ps(from + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), halves);
    }
    roundRowScalar(from + vectorEnd, to + vectorEnd, count - vectorEnd);
}

} // namespace

HalfMatrix::HalfMatrix(ConstMatrixView values, std::size_t blockCount)
{
    assign(values, blockCount);
}

void HalfMatrix::assign(ConstMatrixView values, std::size_t blockCount)
{
    if (blockCount == 0 || values.columns() % blockCount != 0) {
        throw std::invalid_argument("A half matrix's " + std::to_string(values.columns())
                                    + " columns do not split into " + std::to_string(blockCount) + " equal blocks");
    }
    rows_ = values.rows();
    columns_ = values.columns();
    blockWidth_ = columns_ / blockCount;
    values_.resize(rows_ * columns_);
    const auto roundRow = usesAvx2(bestInstructionSet()) ? roundRowAvx2 : roundRowScalar;
    shareOutOnNumericTeam(rows_ >= 64, rows_, [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            for (std::size_t block = 0; block < blockCount; ++block) {
                roundRow(values.row(index).data() + block * blockWidth_,
                         values_.data() + (block * rows_ + index) * blockWidth_, blockWidth_);
            }
        }
    });
}

Matrix HalfMatrix::toMatrix() const
{
    Matrix matrix(rows_, columns_);
    for (std::size_t row = 0; row < rows_; ++row) {
        for (std::size_t column = 0; column < columns_; ++column) {
            const std::size_t block = column / blockWidth_;
            matrix(row, column) = halfToFloat(values_[(block * rows_ + row) * blockWidth_ + column % blockWidth_]);
        }
    }
    return matrix;
}

} // namespace Speech
