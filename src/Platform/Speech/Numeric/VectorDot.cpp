#include "Platform/Speech/Numeric/VectorDot.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/HalfFloat.h"

#include <cstdint>
#include <cstring>

namespace Speech {

namespace {

float dotScalar(const float* a, const float* b, std::size_t count)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

float dotStoredHalvesScalar(const std::byte* stored, const float* b, std::size_t count)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t bits;
        std::memcpy(&bits, stored + i * sizeof bits, sizeof bits);
        sum += halfToFloat(bits) * b[i];
    }
    return sum;
}

void addScaledScalar(float* y, float scale, const float* x, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        y[i] += scale * x[i];
    }
}

void segmentDotsScalar(const float* a, const float* b, Segments segments, float* out, std::size_t outStride)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        out[s * outStride] = dotScalar(a + s * segments.length, b + s * segments.length, segments.length);
    }
}

void addScaledSegmentsScalar(float* y, const float* scales, std::size_t scaleStride, const float* x, Segments segments)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        const std::size_t first = s * segments.length;
        addScaledScalar(y + first, scales[s * scaleStride], x + first, segments.length);
    }
}

// Two accumulators hide the latency of the fused multiply-add.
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

__attribute__((target("avx2,fma,f16c"))) float dotStoredHalvesAvx2(const std::byte* stored, const float* b,
                                                                   std::size_t count)
{
    const std::size_t vectorEnd = count - count % 16;
    __m256 first = _mm256_setzero_ps();
    __m256 second = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + 2 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + 2 * i + 16));
        first = _mm256_fmadd_ps(_mm256_cvtph_ps(low), _mm256_loadu_ps(b + i), first);
        second = _mm256_fmadd_ps(_mm256_cvtph_ps(high), _mm256_loadu_ps(b + i + 8), second);
    }
    return Avx2Math::sum(_mm256_add_ps(first, second))
        + dotStoredHalvesScalar(stored + 2 * vectorEnd, b + vectorEnd, count - vectorEnd);
}

__attribute__((target("avx2,fma"))) void addScaledAvx2(float* y, float scale, const float* x, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    const __m256 scales = _mm256_set1_ps(scale);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        _mm256_storeu_ps(y + i, _mm256_fmadd_ps(scales, _mm256_loadu_ps(x + i), _mm256_loadu_ps(y + i)));
    }
    addScaledScalar(y + vectorEnd, scale, x + vectorEnd, count - vectorEnd);
}

__attribute__((target("avx2,fma"))) void segmentDotsAvx2(const float* a, const float* b, Segments segments, float* out,
                                                         std::size_t outStride)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        out[s * outStride] = dotAvx2(a + s * segments.length, b + s * segments.length, segments.length);
    }
}

__attribute__((target("avx2,fma"))) void addScaledSegmentsAvx2(float* y, const float* scales, std::size_t scaleStride,
                                                               const float* x, Segments segments)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        const std::size_t first = s * segments.length;
        addScaledAvx2(y + first, scales[s * scaleStride], x + first, segments.length);
    }
}

} // namespace

float dot(const float* a, const float* b, std::size_t count, InstructionSet instructions)
{
    return usableInstructionSet(instructions) == InstructionSet::avx2 ? dotAvx2(a, b, count) : dotScalar(a, b, count);
}

float dotStoredHalves(const std::byte* stored, const float* b, std::size_t count, InstructionSet instructions)
{
    return usableInstructionSet(instructions) == InstructionSet::avx2 ? dotStoredHalvesAvx2(stored, b, count)
                                                                      : dotStoredHalvesScalar(stored, b, count);
}

void segmentDots(const float* a, const float* b, Segments segments, float* out, std::size_t outStride,
                 InstructionSet instructions)
{
    if (usableInstructionSet(instructions) == InstructionSet::avx2) {
        segmentDotsAvx2(a, b, segments, out, outStride);
    } else {
        segmentDotsScalar(a, b, segments, out, outStride);
    }
}

void addScaledSegments(float* y, const float* scales, std::size_t scaleStride, const float* x, Segments segments,
                       InstructionSet instructions)
{
    if (usableInstructionSet(instructions) == InstructionSet::avx2) {
        addScaledSegmentsAvx2(y, scales, scaleStride, x, segments);
    } else {
        addScaledSegmentsScalar(y, scales, scaleStride, x, segments);
    }
}

} // namespace Speech
