#pragma once

#include <cstddef>
#include <cstdint>

namespace Speech {

// The quantised blocks of a ggml model file, field by field as they lie in the file: each holds
// 32 numbers behind a half-precision scale (and, for the _1 kinds, a minimum). Element j of a
// block is code × scale + minimum, with minimum −8 × scale for q4_0 and −16 × scale for q5_0.
// Model data has no alignment, so a block is copied out of the file before its fields are read.
// One set of layouts, shared with the sizes the tensor reader checks files against.

inline constexpr std::size_t quantisedBlockLength = 32;

// Byte j holds the code of element j in its low nibble and that of element j + 16 in its high one.
struct BlockQ4_0 {
    std::uint16_t scale;
    std::uint8_t nibbles[quantisedBlockLength / 2];
};
static_assert(sizeof(BlockQ4_0) == 18);

struct BlockQ4_1 {
    std::uint16_t scale;
    std::uint16_t minimum;
    std::uint8_t nibbles[quantisedBlockLength / 2];
};
static_assert(sizeof(BlockQ4_1) == 20);

// As four bits, with the fifth bit of element j in bit j of the little-endian word highBits.
struct BlockQ5_0 {
    std::uint16_t scale;
    std::uint8_t highBits[4];
    std::uint8_t nibbles[quantisedBlockLength / 2];
};
static_assert(sizeof(BlockQ5_0) == 22);

struct BlockQ5_1 {
    std::uint16_t scale;
    std::uint16_t minimum;
    std::uint8_t highBits[4];
    std::uint8_t nibbles[quantisedBlockLength / 2];
};
static_assert(sizeof(BlockQ5_1) == 24);

struct BlockQ8_0 {
    std::uint16_t scale;
    std::int8_t codes[quantisedBlockLength];
};
static_assert(sizeof(BlockQ8_0) == 34);

} // namespace Speech
