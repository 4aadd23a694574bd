#include "Platform/Speech/Gelu.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/Avx512Math.h"
#include "Platform/Speech/NumericCrew.h"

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

__attribute__((target("avx2,fma"))) __m256 geluAvx2Vector(__m256 x)
{
    const __m256 cumulative =
        _mm256_add_ps(_mm256_set1_ps(1.0f), Avx2Math::erf(_mm256_mul_ps(x, _mm256_set1_ps(inverseSquareRootOfTwo))));
    return _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), x), cumulative);
}

// The last values go through the same vector arithmetic as the rest, padded, so that a value's
// result does not depend on where a span of values begins: a team splits its rows into spans
// by its size, and a transcription must not change with the size of the team.
__attribute__((target("avx2,fma"))) void geluAvx2(float* values, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        _mm256_storeu_ps(values + i, geluAvx2Vector(_mm256_loadu_ps(values + i)));
    }
    if (vectorEnd < count) {
        alignas(32) float tail[8] = {};
        std::copy(values + vectorEnd, values + count, tail);
        _mm256_store_ps(tail, geluAvx2Vector(_mm256_load_ps(tail)));
        std::copy(tail, tail + (count - vectorEnd), values + vectorEnd);
    }
}

SPEECH_AVX512_KERNELS_BEGIN

__attribute__((target("avx512f,avx2,fma"))) __m512 geluAvx512Vector(__m512 x)
{
    const __m512 cumulative =
        _mm512_add_ps(_mm512_set1_ps(1.0f), Avx512Math::erf(_mm512_mul_ps(x, _mm512_set1_ps(inverseSquareRootOfTwo))));
    return _mm512_mul_ps(_mm512_mul_ps(_mm512_set1_ps(0.5f), x), cumulative);
}

// The last values masked, for the same reason as geluAvx2's.
__attribute__((target("avx512f,avx2,fma"))) void geluAvx512(float* values, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 16;
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        _mm512_storeu_ps(values + i, geluAvx512Vector(_mm512_loadu_ps(values + i)));
    }
    if (vectorEnd < count) {
        const auto lanes = static_cast<__mmask16>((1u << (count - vectorEnd)) - 1);
        const __m512 x = _mm512_maskz_loadu_ps(lanes, values + vectorEnd);
        _mm512_mask_storeu_ps(values + vectorEnd, lanes, geluAvx512Vector(x));
    }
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
    const std::size_t chunkCount = (values.size() + chunkLength - 1) / chunkLength;
    shareOutOnNumericTeam(chunkCount > 1, chunkCount, [&](std::size_t firstChunk, std::size_t endChunk) {
        for (std::size_t chunk = firstChunk; chunk < endChunk; ++chunk) {
            const std::size_t first = chunk * chunkLength;
            apply(values.data() + first, std::min(chunkLength, values.size() - first));
        }
    });
}

} // namespace Speech
