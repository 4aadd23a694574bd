#include "Platform/Speech/Gelu.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/Avx512Math.h"
#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <cmath>

namespace Speech {

namespace {

constexpr float inverseSquareRootOfTwo = 0.70710678118654752f;

void geluScalar(float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = 0.5f * values[i] * (1.0f + std::erf(values[i] * inverseSquareRootOfTwo));
    }
}

__attribute__((target("avx2,fma"))) void geluAvx2(float* values, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 scale = _mm256_set1_ps(inverseSquareRootOfTwo);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m256 x = _mm256_loadu_ps(values + i);
        const __m256 cumulative = _mm256_add_ps(one, Avx2Math::erf(_mm256_mul_ps(x, scale)));
        _mm256_storeu_ps(values + i, _mm256_mul_ps(_mm256_mul_ps(half, x), cumulative));
    }
    geluScalar(values + vectorEnd, count - vectorEnd);
}

SPEECH_AVX512_KERNELS_BEGIN

__attribute__((target("avx512f,avx2,fma"))) void geluAvx512(float* values, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 16;
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 scale = _mm512_set1_ps(inverseSquareRootOfTwo);
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        const __m512 x = _mm512_loadu_ps(values + i);
        const __m512 cumulative = _mm512_add_ps(one, Avx512Math::erf(_mm512_mul_ps(x, scale)));
        _mm512_storeu_ps(values + i, _mm512_mul_ps(_mm512_mul_ps(half, x), cumulative));
    }
    geluAvx2(values + vectorEnd, count - vectorEnd);
}

SPEECH_AVX512_KERNELS_END

constexpr std::size_t chunkLength = 16384;

using GeluKernel = void (*)(float*, std::size_t);

GeluKernel geluKernel(InstructionSet instructions)
{
    return widestForm<GeluKernel>(instructions, geluScalar, geluAvx2, geluAvx512);
}

} // namespace

void geluOnCallingThread(std::span<float> values, InstructionSet instructions)
{
    geluKernel(instructions)(values.data(), values.size());
}

void gelu(std::span<float> values, InstructionSet instructions)
{
    const GeluKernel apply = geluKernel(instructions);
    const auto chunkCount = static_cast<std::ptrdiff_t>((values.size() + chunkLength - 1) / chunkLength);
    onNumericThreads(chunkCount > 1, [&] {
#pragma omp for schedule(static)
        for (std::ptrdiff_t chunk = 0; chunk < chunkCount; ++chunk) {
            const std::size_t first = static_cast<std::size_t>(chunk) * chunkLength;
            apply(values.data() + first, std::min(chunkLength, values.size() - first));
        }
    });
}

} // namespace Speech
