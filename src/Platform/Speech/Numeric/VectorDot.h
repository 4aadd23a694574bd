#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <cstddef>

namespace Speech {

// The inner loops of the one-query products of a decoder step, where a matrix is read once and
// each of its rows meets one vector.

// Σ a[i]·b[i]
float dot(const float* a, const float* b, std::size_t count, InstructionSet instructions);

// out[r] = Σ half(row r)[i]·b[i] for `rowCount` consecutive rows of `length` binary16 numbers, as
// they lie in a model file, unaligned.
void storedHalfRowDots(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b, float* out,
                       InstructionSet instructions);

// The same for rows of q8_0 blocks: each block's codes are summed against b and the sum is scaled
// once, so no row is decoded first. `length` is a whole number of blocks.
void storedEightBitRowDots(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b,
                           float* out, InstructionSet instructions);

// One attention head's columns of consecutive key or value rows: `count` stretches of `length`
// numbers, each starting `stride` numbers after the one before.
struct StridedRows {
    std::size_t count;
    std::size_t length;
    std::size_t stride;
};

// out[r] = Σ a[r·stride + i]·b[i], for each row r: one head's scores over its keys.
void rowDots(const float* a, StridedRows rows, const float* b, float* out, InstructionSet instructions);

// The same with `a` in binary16, as half-precision keys.
void rowDots(const std::byte* a, StridedRows rows, const float* b, float* out, InstructionSet instructions);

// y[i] += Σ scales[r]·x[r·stride + i], over the rows r: one head's values mixed by its weights.
void addScaledRows(float* y, const float* scales, const float* x, StridedRows rows, InstructionSet instructions);

// The same with `x` in binary16, as half-precision values.
void addScaledRows(float* y, const float* scales, const std::byte* x, StridedRows rows, InstructionSet instructions);

} // namespace Speech
