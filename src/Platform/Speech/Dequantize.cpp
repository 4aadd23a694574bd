#include "Platform/Speech/Dequantize.h"

#include "Platform/Speech/HalfFloat.h"

#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <stdexcept>

namespace Speech {

namespace {

constexpr std::size_t blockLength = 32;

// Model data has no alignment, so every multi-byte field is copied out rather than cast.
template <typename Value>
Value load(const std::byte* bytes)
{
    Value value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

float loadHalf(const std::byte* bytes)
{
    return halfToFloat(load<std::uint16_t>(bytes));
}

std::uint8_t nibbleByte(const std::byte* nibbles, std::size_t index)
{
    return static_cast<std::uint8_t>(nibbles[index]);
}

// q4_0 and q4_1: byte j holds element j in its low nibble and element j + 16 in its high one.
void decodeFourBitBlock(const std::byte* nibbles, float scale, float offset, float* output)
{
    for (std::size_t j = 0; j < blockLength / 2; ++j) {
        const std::uint8_t pair = nibbleByte(nibbles, j);
        output[j] = static_cast<float>(pair & 0x0f) * scale + offset;
        output[j + blockLength / 2] = static_cast<float>(pair >> 4) * scale + offset;
    }
}

// q5_0 and q5_1: as four bits, with the fifth bit of element j in bit j of highBits.
void decodeFiveBitBlock(const std::byte* nibbles, std::uint32_t highBits, float scale, float offset, float* output)
{
    for (std::size_t j = 0; j < blockLength / 2; ++j) {
        const std::uint8_t pair = nibbleByte(nibbles, j);
        const std::uint32_t low = (pair & 0x0fu) | (((highBits >> j) & 1u) << 4);
        const std::uint32_t high = (pair >> 4u) | (((highBits >> (j + blockLength / 2)) & 1u) << 4);
        output[j] = static_cast<float>(low) * scale + offset;
        output[j + blockLength / 2] = static_cast<float>(high) * scale + offset;
    }
}

void decodeScalar(GgmlType type, const std::byte* encoded, float* output, std::size_t count)
{
    const std::size_t blockBytes = ggmlBlockBytes(type);
    for (std::size_t block = 0; block < count / ggmlBlockLength(type); ++block) {
        const std::byte* in = encoded + block * blockBytes;
        float* out = output + block * ggmlBlockLength(type);
        switch (type) {
        case GgmlType::f32:
            *out = load<float>(in);
            break;
        case GgmlType::f16:
            *out = loadHalf(in);
            break;
        case GgmlType::q4_0: {
            const float scale = loadHalf(in);
            decodeFourBitBlock(in + 2, scale, -8.0f * scale, out);
            break;
        }
        case GgmlType::q4_1:
            decodeFourBitBlock(in + 4, loadHalf(in), loadHalf(in + 2), out);
            break;
        case GgmlType::q5_0: {
            const float scale = loadHalf(in);
            decodeFiveBitBlock(in + 6, load<std::uint32_t>(in + 2), scale, -16.0f * scale, out);
            break;
        }
        case GgmlType::q5_1:
            decodeFiveBitBlock(in + 8, load<std::uint32_t>(in + 4), loadHalf(in), loadHalf(in + 2), out);
            break;
        case GgmlType::q8_0: {
            const float scale = loadHalf(in);
            for (std::size_t j = 0; j < blockLength; ++j) {
                out[j] = static_cast<float>(static_cast<std::int8_t>(in[2 + j])) * scale;
            }
            break;
        }
        }
    }
}

__attribute__((target("avx2,fma,f16c"))) void decodeHalvesAvx2(const std::byte* encoded, float* output, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m128i halves = _mm_loadu_si128(reinterpret_cast<const __m128i*>(encoded + 2 * i));
        _mm256_storeu_ps(output + i, _mm256_cvtph_ps(halves));
    }
    decodeScalar(GgmlType::f16, encoded + 2 * vectorEnd, output + vectorEnd, count - vectorEnd);
}

__attribute__((target("avx2,fma,f16c"))) void decodeEightBitAvx2(const std::byte* encoded, float* output, std::size_t count)
{
    for (std::size_t block = 0; block < count / blockLength; ++block) {
        const std::byte* in = encoded + block * ggmlBlockBytes(GgmlType::q8_0);
        const __m256 scale = _mm256_set1_ps(loadHalf(in));
        for (std::size_t j = 0; j < blockLength; j += 8) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 2 + j));
            const __m256 values = _mm256_cvtepi32_ps(_mm256_cvtepi8_epi32(bytes));
            _mm256_storeu_ps(output + block * blockLength + j, _mm256_mul_ps(values, scale));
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
    const bool wide = usableInstructionSet(instructions) == InstructionSet::avx2;
    if (type == GgmlType::f32) {
        std::memcpy(output.data(), encoded.data(), encoded.size());
    } else if (wide && type == GgmlType::f16) {
        decodeHalvesAvx2(encoded.data(), output.data(), output.size());
    } else if (wide && type == GgmlType::q8_0) {
        decodeEightBitAvx2(encoded.data(), output.data(), output.size());
    } else {
        decodeScalar(type, encoded.data(), output.data(), output.size());
    }
}

} // namespace Speech
