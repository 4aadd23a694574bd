#include "Platform/Speech/LayerNorm.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/NumericCrew.h"

#include <cmath>
#include <stdexcept>

namespace Speech {

namespace {

void normaliseRowScalar(std::span<float> row, const float* weight, const float* bias, float epsilon)
{
    double sum = 0.0;
    for (float value : row) {
        sum += value;
    }
    const float mean = static_cast<float>(sum / static_cast<double>(row.size()));
    double squares = 0.0;
    for (float value : row) {
        squares += static_cast<double>(value - mean) * (value - mean);
    }
    const float scale = 1.0f / std::sqrt(static_cast<float>(squares / static_cast<double>(row.size())) + epsilon);
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = (row[i] - mean) * scale * weight[i] + bias[i];
    }
}

__attribute__((target("avx2,fma"))) void normaliseRowAvx2(std::span<float> row, const float* weight, const float* bias,
                                                          float epsilon)
{
    float* values = row.data();
    const std::size_t count = row.size();
    const std::size_t vectorEnd = count - count % 8;

    __m256 sums = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        sums = _mm256_add_ps(sums, _mm256_loadu_ps(values + i));
    }
    float sum = Avx2Math::sum(sums);
    for (std::size_t i = vectorEnd; i < count; ++i) {
        sum += values[i];
    }
    const float mean = sum / static_cast<float>(count);

    const __m256 means = _mm256_set1_ps(mean);
    __m256 squares = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m256 centred = _mm256_sub_ps(_mm256_loadu_ps(values + i), means);
        squares = _mm256_fmadd_ps(centred, centred, squares);
    }
    float squareSum = Avx2Math::sum(squares);
    for (std::size_t i = vectorEnd; i < count; ++i) {
        squareSum += (values[i] - mean) * (values[i] - mean);
    }
    const float scale = 1.0f / std::sqrt(squareSum / static_cast<float>(count) + epsilon);

    const __m256 scales = _mm256_set1_ps(scale);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m256 normalised = _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(values + i), means), scales);
        _mm256_storeu_ps(values + i,
                         _mm256_fmadd_ps(normalised, _mm256_loadu_ps(weight + i), _mm256_loadu_ps(bias + i)));
    }
    for (std::size_t i = vectorEnd; i < count; ++i) {
        values[i] = (values[i] - mean) * scale * weight[i] + bias[i];
    }
}

} // namespace

void layerNorm(MatrixView rows, std::span<const float> weight, std::span<const float> bias, float epsilon,
               InstructionSet instructions)
{
    if (weight.size() != rows.columns() || bias.size() != rows.columns()) {
        throw std::invalid_argument("Layer norm weight and bias must match the row length");
    }
    if (rows.columns() == 0) {
        return;
    }
    const auto normaliseRow = usesAvx2(instructions) ? normaliseRowAvx2 : normaliseRowScalar;
    // A decoder step's few rows are not worth waking threads for.
    shareOutOnNumericTeam(rows.rows() >= 16, rows.rows(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            normaliseRow(rows.row(row), weight.data(), bias.data(), epsilon);
        }
    });
}

} // namespace Speech
