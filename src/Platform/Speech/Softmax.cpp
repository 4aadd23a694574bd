#include "Platform/Speech/Softmax.h"

#include "Platform/Speech/Avx2Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Speech {

namespace {

float softmaxScalar(std::span<float> values)
{
    const float maximum = *std::max_element(values.begin(), values.end());
    double sum = 0.0;
    for (float& value : values) {
        value = std::exp(value - maximum);
        sum += value;
    }
    const auto scale = static_cast<float>(1.0 / sum);
    for (float& value : values) {
        value *= scale;
    }
    return maximum + static_cast<float>(std::log(sum));
}

__attribute__((target("avx2,fma"))) float softmaxAvx2(std::span<float> values)
{
    float* data = values.data();
    const std::size_t count = values.size();
    const std::size_t vectorEnd = count - count % 8;

    __m256 maxima = _mm256_set1_ps(data[0]);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        maxima = _mm256_max_ps(maxima, _mm256_loadu_ps(data + i));
    }
    float maximum = Avx2Math::maximum(maxima);
    for (std::size_t i = vectorEnd; i < count; ++i) {
        maximum = std::max(maximum, data[i]);
    }

    const __m256 maximums = _mm256_set1_ps(maximum);
    __m256 sums = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m256 exponentials = Avx2Math::exp(_mm256_sub_ps(_mm256_loadu_ps(data + i), maximums));
        _mm256_storeu_ps(data + i, exponentials);
        sums = _mm256_add_ps(sums, exponentials);
    }
    float sum = Avx2Math::sum(sums);
    for (std::size_t i = vectorEnd; i < count; ++i) {
        data[i] = std::exp(data[i] - maximum);
        sum += data[i];
    }

    const float inverse = 1.0f / sum;
    const __m256 scale = _mm256_set1_ps(inverse);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        _mm256_storeu_ps(data + i, _mm256_mul_ps(_mm256_loadu_ps(data + i), scale));
    }
    for (std::size_t i = vectorEnd; i < count; ++i) {
        data[i] *= inverse;
    }
    return maximum + std::log(sum);
}

} // namespace

float softmax(std::span<float> values, InstructionSet instructions)
{
    if (values.empty()) {
        return -std::numeric_limits<float>::infinity();
    }
    return usesAvx2(instructions) ? softmaxAvx2(values) : softmaxScalar(values);
}

} // namespace Speech
