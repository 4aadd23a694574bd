#include "Platform/Speech/Softmax.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/Avx512Math.h"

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

SPEECH_AVX512_KERNELS_BEGIN

// Rows shorter than a vector go to the AVX2 form; the last few numbers of the others are taken one
// at a time.
__attribute__((target("avx512f,avx2,fma"))) float softmaxAvx512(std::span<float> values)
{
    float* data = values.data();
    const std::size_t count = values.size();
    const std::size_t vectorEnd = count - count % 16;
    if (vectorEnd == 0) {
        return softmaxAvx2(values);
    }

    __m512 maxima = _mm512_loadu_ps(data);
    for (std::size_t i = 16; i < vectorEnd; i += 16) {
        maxima = _mm512_max_ps(maxima, _mm512_loadu_ps(data + i));
    }
    float maximum = _mm512_reduce_max_ps(maxima);
    for (std::size_t i = vectorEnd; i < count; ++i) {
        maximum = std::max(maximum, data[i]);
    }

    const __m512 maximums = _mm512_set1_ps(maximum);
    __m512 sums = _mm512_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        const __m512 exponentials = Avx512Math::exp(_mm512_sub_ps(_mm512_loadu_ps(data + i), maximums));
        _mm512_storeu_ps(data + i, exponentials);
        sums = _mm512_add_ps(sums, exponentials);
    }
    float sum = _mm512_reduce_add_ps(sums);
    for (std::size_t i = vectorEnd; i < count; ++i) {
        data[i] = std::exp(data[i] - maximum);
        sum += data[i];
    }

    const float inverse = 1.0f / sum;
    const __m512 scale = _mm512_set1_ps(inverse);
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        _mm512_storeu_ps(data + i, _mm512_mul_ps(_mm512_loadu_ps(data + i), scale));
    }
    for (std::size_t i = vectorEnd; i < count; ++i) {
        data[i] *= inverse;
    }
    return maximum + std::log(sum);
}

SPEECH_AVX512_KERNELS_END

} // namespace

float softmax(std::span<float> values, InstructionSet instructions)
{
    if (values.empty()) {
        return -std::numeric_limits<float>::infinity();
    }
    using Form = float (*)(std::span<float>);
    const Form form = widestForm<Form>(instructions, softmaxScalar, softmaxAvx2, softmaxAvx512);
    return form(values);
}

} // namespace Speech
