#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <cstddef>

namespace Speech {

// The inner loops of the one-query products of a decoder step, where a matrix is read once and
// each of its rows meets one vector.

// Σ a[i]·b[i]
float dot(const float* a, const float* b, std::size_t count, InstructionSet instructions);

// Σ half(stored[i])·b[i], with `stored` binary16 numbers as they lie in a model file, unaligned.
float dotStoredHalves(const std::byte* stored, const float* b, std::size_t count, InstructionSet instructions);

// Rows of attention heads: `segments` consecutive stretches of `length` numbers each.
struct Segments {
    std::size_t count;
    std::size_t length;
};

// out[s·outStride] = Σ a[s·length + i]·b[s·length + i], for each segment s: every head's score of
// one key row.
void segmentDots(const float* a, const float* b, Segments segments, float* out, std::size_t outStride,
                 InstructionSet instructions);

// The same with `a` in binary16, as a half-precision key row.
void segmentDots(const std::byte* a, const float* b, Segments segments, float* out, std::size_t outStride,
                 InstructionSet instructions);

// y[s·length + i] += scales[s·scaleStride]·x[s·length + i], for each segment s: one value row
// weighted into every head's output.
void addScaledSegments(float* y, const float* scales, std::size_t scaleStride, const float* x, Segments segments,
                       InstructionSet instructions);

// The same with `x` in binary16, as a half-precision value row.
void addScaledSegments(float* y, const float* scales, std::size_t scaleStride, const std::byte* x, Segments segments,
                       InstructionSet instructions);

} // namespace Speech
