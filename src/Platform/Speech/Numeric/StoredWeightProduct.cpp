#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/Dequantize.h"
#include "Platform/Speech/NumericThreads.h"

#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// Rows decoded per step: enough to keep the decoded block in the first-level cache.
constexpr std::size_t rowsPerBlock = 8;
// Below this many weights, waking the other threads costs more than it saves.
constexpr std::size_t parallelWeightCount = std::size_t {1} << 16;

float dotScalar(const float* a, const float* b, std::size_t count)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

__attribute__((target("avx2,fma"))) float dotAvx2(const float* a, const float* b, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 16;
    __m256 first = _mm256_setzero_ps();
    __m256 second = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        first = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), first);
        second = _mm256_fmadd_ps(_mm256_loadu_ps(a + i + 8), _mm256_loadu_ps(b + i + 8), second);
    }
    return Avx2Math::sum(_mm256_add_ps(first, second)) + dotScalar(a + vectorEnd, b + vectorEnd, count - vectorEnd);
}

} // namespace

void multiplyStoredWeight(ConstMatrixView input, const GgmlTensor& weight, MatrixView output,
                          InstructionSet instructions)
{
    const std::size_t width = weight.rowLength();
    const std::size_t outputWidth = weight.rowCount();
    if (input.columns() != width || output.rows() != input.rows() || output.columns() != outputWidth) {
        throw std::invalid_argument("Stored weight product shapes do not match");
    }
    const auto dot = usableInstructionSet(instructions) == InstructionSet::avx2 ? dotAvx2 : dotScalar;
    const auto blockCount = static_cast<std::ptrdiff_t>((outputWidth + rowsPerBlock - 1) / rowsPerBlock);
    useNumericThreadCountOnThisThread();
    const bool parallel = outputWidth * width >= parallelWeightCount;
#pragma omp parallel if (parallel)
    {
        std::vector<float> decoded(rowsPerBlock * width);
#pragma omp for schedule(static)
        for (std::ptrdiff_t block = 0; block < blockCount; ++block) {
            const std::size_t first = static_cast<std::size_t>(block) * rowsPerBlock;
            const std::size_t count = std::min(rowsPerBlock, outputWidth - first);
            weight.dequantizeRows(first, count, std::span<float>(decoded).first(count * width), instructions);
            for (std::size_t row = 0; row < input.rows(); ++row) {
                const float* x = input.row(row).data();
                for (std::size_t j = 0; j < count; ++j) {
                    output(row, first + j) = dot(decoded.data() + j * width, x, width);
                }
            }
        }
    }
}

} // namespace Speech
