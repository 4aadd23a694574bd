#include "Platform/Speech/Dequantize.h"

#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/QuantisedBlocks.h"

#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <stdexcept>

namespace Speech {

namespace {

constexpr std::size_t blockLength = quantisedBlockLength;

// Model data has no alignment, so every value is copied out rather than cast.
template <typename Value>
Value load(const std::byte* bytes)
{
    Value value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename Block>
Block blockAt(const std::byte* encoded, std::size_t index)
{
    return load<Block>(encoded + index * sizeof(Block));
}

void decodeFourBitCodes(const std::uint8_t (&nibbles)[blockLength / 2], float scale, float minimum, float* output)
{
    for (std::size_t j = 0; j < blockLength / 2; ++j) {
        output[j] = static_cast<float>(nibbles[j] & 0x0f) * scale + minimum;
        output[j + blockLength / 2] = static_cast<float>(nibbles[j] >> 4) * scale + minimum;
    }
}

void decodeFiveBitCodes(const std::uint8_t (&nibbles)[blockLength / 2], const std::uint8_t (&highBitBytes)[4],
                        float scale, float minimum, float* output)
{
    std::uint32_t highBits;
    std::memcpy(&highBits, highBitBytes, sizeof highBits);
    for (std::size_t j = 0; j < blockLength / 2; ++j) {
        const std::uint32_t low = (nibbles[j] & 0x0fu) | (((highBits >> j) & 1u) << 4);
        const std::uint32_t high = (nibbles[j] >> 4u) | (((highBits >> (j + blockLength / 2)) & 1u) << 4);
        output[j] = static_cast<float>(low) * scale + minimum;
        output[j + blockLength / 2] = static_cast<float>(high) * scale + minimum;
    }
}

void decodeBlock(const BlockQ4_0& block, float* output)
{
    const float scale = halfToFloat(block.scale);
    decodeFourBitCodes(block.nibbles, scale, -8.0f * scale, output);
}

void decodeBlock(const BlockQ4_1& block, float* output)
{
    decodeFourBitCodes(block.nibbles, halfToFloat(block.scale), halfToFloat(block.minimum), output);
}

void decodeBlock(const BlockQ5_0& block, float* output)
{
    const float scale = halfToFloat(block.scale);
    decodeFiveBitCodes(block.nibbles, block.highBits, scale, -16.0f * scale, output);
}

void decodeBlock(const BlockQ5_1& block, float* output)
{
    decodeFiveBitCodes(block.nibbles, block.highBits, halfToFloat(block.scale), halfToFloat(block.minimum), output);
}

void decodeBlock(const BlockQ8_0& block, float* output)
{
    const float scale = halfToFloat(block.scale);
    for (std::size_t j = 0; j < blockLength; ++j) {
        output[j] = static_cast<float>(block.codes[j]) * scale;
    }
}

template <typename Block>
void decodeBlocks(const std::byte* encoded, float* output, std::size_t count)
{
    for (std::size_t index = 0; index < count / blockLength; ++index) {
        decodeBlock(blockAt<Block>(encoded, index), output + index * blockLength);
    }
}

void decodeHalves(const std::byte* encoded, float* output, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        output[i] = halfToFloat(load<std::uint16_t>(encoded + i * sizeof(std::uint16_t)));
    }
}

void decodeScalar(GgmlType type, const std::byte* encoded, float* output, std::size_t count)
{
    switch (type) {
    case GgmlType::f32: std::memcpy(output, encoded, count * sizeof(float)); break;
    case GgmlType::f16: decodeHalves(encoded, output, count); break;
    case GgmlType::q4_0: decodeBlocks<BlockQ4_0>(encoded, output, count); break;
    case GgmlType::q4_1: decodeBlocks<BlockQ4_1>(encoded, output, count); break;
    case GgmlType::q5_0: decodeBlocks<BlockQ5_0>(encoded, output, count); break;
    case GgmlType::q5_1: decodeBlocks<BlockQ5_1>(encoded, output, count); break;
    case GgmlType::q8_0: decodeBlocks<BlockQ8_0>(encoded, output, count); break;
    }
}

__attribute__((target("avx2,fma,f16c"))) void decodeHalvesAvx2(const std::byte* encoded, float* output,
                                                               std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m128i halves = _mm_loadu_si128(reinterpret_cast<const __m128i*>(encoded + 2 * i));
        _mm256_storeu_ps(output + i, _mm256_cvtph_ps(halves));
    }
    decodeHalves(encoded + 2 * vectorEnd, output + vectorEnd, count - vectorEnd);
}

__attribute__((target("avx2,fma,f16c"))) void decodeEightBitAvx2(const std::byte* encoded, float* output,
                                                                 std::size_t count)
{
    for (std::size_t index = 0; index < count / blockLength; ++index) {
        const BlockQ8_0 block = blockAt<BlockQ8_0>(encoded, index);
        const __m256 scale = _mm256_set1_ps(halfToFloat(block.scale));
        for (std::size_t j = 0; j < blockLength; j += 8) {
            const __m128i codes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block.codes + j));
            const __m256 values = _mm256_cvtepi32_ps(_mm256_cvtepi8_epi32(codes));
            _mm256_storeu_ps(output + index * blockLength + j, _mm256_mul_ps(values, scale));
        }
    }
}

} // namespace

std::size_t ggmlByteCount(GgmlType type, std::size_t count)
{
    if (count % ggmlBlockLength(type) != 0) {
        throw std::invalid_argument("A quantised stretch must be a whole number of blocks");
    }
    return count / ggmlBlockLength(type) * ggmlBlockBytes(type);
}

void dequantize(GgmlType type, std::span<const std::byte> encoded, std::span<float> output, InstructionSet instructions)
{
    if (encoded.size() != ggmlByteCount(type, output.size())) {
        throw std::invalid_argument("Encoded bytes do not match the number of values to decode");
    }
    if (output.empty()) {
        return;
    }
    const bool wide = usesAvx2(instructions);
    if (wide && type == GgmlType::f16) {
        decodeHalvesAvx2(encoded.data(), output.data(), output.size());
    } else if (wide && type == GgmlType::q8_0) {
        decodeEightBitAvx2(encoded.data(), output.data(), output.size());
    } else {
        decodeScalar(type, encoded.data(), output.data(), output.size());
    }
}

} // namespace Speech
