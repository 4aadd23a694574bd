#include "Platform/Speech/Numeric/VectorDot.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/HalfFloat.h"

#include <cstdint>
#include <cstring>

namespace Speech {

namespace {

// Element i of a row of floats or of stored halves.
float element(const float* row, std::size_t i)
{
    return row[i];
}

float element(const std::byte* halves, std::size_t i)
{
    std::uint16_t bits;
    std::memcpy(&bits, halves + i * sizeof bits, sizeof bits);
    return halfToFloat(bits);
}

// The row from its element `offset` on.
const float* advanced(const float* row, std::size_t offset)
{
    return row + offset;
}

const std::byte* advanced(const std::byte* halves, std::size_t offset)
{
    return halves + offset * sizeof(std::uint16_t);
}

template <typename Element>
float dotScalar(const Element* a, const float* b, std::size_t count)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        sum += element(a, i) * b[i];
    }
    return sum;
}

template <typename Element>
void addScaledScalar(float* y, float scale, const Element* x, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        y[i] += scale * element(x, i);
    }
}

// Eight numbers from a row of floats or of stored halves, as floats.
__attribute__((target("avx2,fma,f16c"))) __m256 load8(const float* row, std::size_t i)
{
    return _mm256_loadu_ps(row + i);
}

__attribute__((target("avx2,fma,f16c"))) __m256 load8(const std::byte* halves, std::size_t i)
{
    return _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + i * sizeof(std::uint16_t))));
}

// Two accumulators hide the latency of the fused multiply-add.
template <typename Element>
__attribute__((target("avx2,fma,f16c"))) float dotAvx2(const Element* a, const float* b, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 16;
    __m256 first = _mm256_setzero_ps();
    __m256 second = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        first = _mm256_fmadd_ps(load8(a, i), _mm256_loadu_ps(b + i), first);
        second = _mm256_fmadd_ps(load8(a, i + 8), _mm256_loadu_ps(b + i + 8), second);
    }
    return Avx2Math::sum(_mm256_add_ps(first, second))
        + dotScalar(advanced(a, vectorEnd), b + vectorEnd, count - vectorEnd);
}

template <typename Element>
__attribute__((target("avx2,fma,f16c"))) void addScaledAvx2(float* y, float scale, const Element* x, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    const __m256 scales = _mm256_set1_ps(scale);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        _mm256_storeu_ps(y + i, _mm256_fmadd_ps(scales, load8(x, i), _mm256_loadu_ps(y + i)));
    }
    addScaledScalar(y + vectorEnd, scale, advanced(x, vectorEnd), count - vectorEnd);
}

template <typename Element>
void segmentDotsScalar(const Element* a, const float* b, Segments segments, float* out, std::size_t outStride)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        const std::size_t first = s * segments.length;
        out[s * outStride] = dotScalar(advanced(a, first), b + first, segments.length);
    }
}

template <typename Element>
__attribute__((target("avx2,fma,f16c"))) void segmentDotsAvx2(const Element* a, const float* b, Segments segments,
                                                              float* out, std::size_t outStride)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        const std::size_t first = s * segments.length;
        out[s * outStride] = dotAvx2(advanced(a, first), b + first, segments.length);
    }
}

template <typename Element>
void addScaledSegmentsScalar(float* y, const float* scales, std::size_t scaleStride, const Element* x,
                             Segments segments)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        const std::size_t first = s * segments.length;
        addScaledScalar(y + first, scales[s * scaleStride], advanced(x, first), segments.length);
    }
}

template <typename Element>
__attribute__((target("avx2,fma,f16c"))) void
addScaledSegmentsAvx2(float* y, const float* scales, std::size_t scaleStride, const Element* x, Segments segments)
{
    for (std::size_t s = 0; s < segments.count; ++s) {
        const std::size_t first = s * segments.length;
        addScaledAvx2(y + first, scales[s * scaleStride], advanced(x, first), segments.length);
    }
}

template <typename Element>
float dotFor(const Element* a, const float* b, std::size_t count, InstructionSet instructions)
{
    return usableInstructionSet(instructions) == InstructionSet::avx2 ? dotAvx2(a, b, count) : dotScalar(a, b, count);
}

template <typename Element>
void segmentDotsFor(const Element* a, const float* b, Segments segments, float* out, std::size_t outStride,
                    InstructionSet instructions)
{
    if (usableInstructionSet(instructions) == InstructionSet::avx2) {
        segmentDotsAvx2(a, b, segments, out, outStride);
    } else {
        segmentDotsScalar(a, b, segments, out, outStride);
    }
}

template <typename Element>
void addScaledSegmentsFor(float* y, const float* scales, std::size_t scaleStride, const Element* x, Segments segments,
                          InstructionSet instructions)
{
    if (usableInstructionSet(instructions) == InstructionSet::avx2) {
        addScaledSegmentsAvx2(y, scales, scaleStride, x, segments);
    } else {
        addScaledSegmentsScalar(y, scales, scaleStride, x, segments);
    }
}

} // namespace

float dot(const float* a, const float* b, std::size_t count, InstructionSet instructions)
{
    return dotFor(a, b, count, instructions);
}

float dotStoredHalves(const std::byte* stored, const float* b, std::size_t count, InstructionSet instructions)
{
    return dotFor(stored, b, count, instructions);
}

void segmentDots(const float* a, const float* b, Segments segments, float* out, std::size_t outStride,
                 InstructionSet instructions)
{
    segmentDotsFor(a, b, segments, out, outStride, instructions);
}

void segmentDots(const std::byte* a, const float* b, Segments segments, float* out, std::size_t outStride,
                 InstructionSet instructions)
{
    segmentDotsFor(a, b, segments, out, outStride, instructions);
}

void addScaledSegments(float* y, const float* scales, std::size_t scaleStride, const float* x, Segments segments,
                       InstructionSet instructions)
{
    addScaledSegmentsFor(y, scales, scaleStride, x, segments, instructions);
}

void addScaledSegments(float* y, const float* scales, std::size_t scaleStride, const std::byte* x, Segments segments,
                       InstructionSet instructions)
{
    addScaledSegmentsFor(y, scales, scaleStride, x, segments, instructions);
}

} // namespace Speech
