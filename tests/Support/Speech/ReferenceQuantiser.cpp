#include "Support/Speech/ReferenceQuantiser.h"

#include "Platform/Speech/HalfFloat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

using Speech::GgmlType;

namespace {

constexpr std::size_t blockLength = 32;

void appendHalf(std::vector<std::byte>& out, float value)
{
    const std::uint16_t bits = Speech::floatToHalf(value);
    out.push_back(static_cast<std::byte>(bits & 0xff));
    out.push_back(static_cast<std::byte>(bits >> 8));
}

void appendWord(std::vector<std::byte>& out, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>((word >> (8 * i)) & 0xff));
    }
}

float signedExtreme(std::span<const float> block)
{
    float extreme = 0.0f;
    for (float value : block) {
        if (std::fabs(value) > std::fabs(extreme)) {
            extreme = value;
        }
    }
    return extreme;
}

// Scale, offset and the per-element integer codes of one block.
struct Codes {
    float scale;
    float offset;
    std::array<int, blockLength> values;
};

Codes encodeBlock(GgmlType type, std::span<const float> block)
{
    Codes codes {};
    const auto [low, high] = std::minmax_element(block.begin(), block.end());
    switch (type) {
    case GgmlType::q4_0:
    case GgmlType::q5_0: {
        const int levels = type == GgmlType::q4_0 ? 16 : 32;
        codes.scale = signedExtreme(block) / static_cast<float>(-levels / 2);
        const float inverse = codes.scale != 0.0f ? 1.0f / codes.scale : 0.0f;
        for (std::size_t j = 0; j < blockLength; ++j) {
            codes.values[j] =
                std::min(levels - 1, static_cast<int>(block[j] * inverse + static_cast<float>(levels / 2) + 0.5f));
        }
        break;
    }
    case GgmlType::q4_1:
    case GgmlType::q5_1: {
        const int levels = type == GgmlType::q4_1 ? 16 : 32;
        codes.scale = (*high - *low) / static_cast<float>(levels - 1);
        codes.offset = *low;
        const float inverse = codes.scale != 0.0f ? 1.0f / codes.scale : 0.0f;
        for (std::size_t j = 0; j < blockLength; ++j) {
            codes.values[j] = std::min(levels - 1, static_cast<int>((block[j] - *low) * inverse + 0.5f));
        }
        break;
    }
    case GgmlType::q8_0: {
        codes.scale = std::fabs(signedExtreme(block)) / 127.0f;
        const float inverse = codes.scale != 0.0f ? 1.0f / codes.scale : 0.0f;
        for (std::size_t j = 0; j < blockLength; ++j) {
            codes.values[j] = static_cast<int>(std::round(block[j] * inverse));
        }
        break;
    }
    default: throw std::invalid_argument("Not a quantised type");
    }
    return codes;
}

void appendBlock(std::vector<std::byte>& out, GgmlType type, const Codes& codes)
{
    appendHalf(out, codes.scale);
    if (type == GgmlType::q4_1 || type == GgmlType::q5_1) {
        appendHalf(out, codes.offset);
    }
    if (type == GgmlType::q8_0) {
        for (int code : codes.values) {
            out.push_back(static_cast<std::byte>(static_cast<std::int8_t>(code)));
        }
        return;
    }
    if (type == GgmlType::q5_0 || type == GgmlType::q5_1) {
        std::uint32_t highBits = 0;
        for (std::size_t j = 0; j < blockLength; ++j) {
            highBits |= static_cast<std::uint32_t>((codes.values[j] >> 4) & 1) << j;
        }
        appendWord(out, highBits);
    }
    for (std::size_t j = 0; j < blockLength / 2; ++j) {
        out.push_back(static_cast<std::byte>((codes.values[j] & 0x0f) | ((codes.values[j + 16] & 0x0f) << 4)));
    }
}

} // namespace

std::vector<std::byte> quantiseForTest(GgmlType type, std::span<const float> values)
{
    std::vector<std::byte> out;
    for (std::size_t first = 0; first < values.size(); first += blockLength) {
        appendBlock(out, type, encodeBlock(type, values.subspan(first, blockLength)));
    }
    return out;
}

float quantisationTolerance(GgmlType type, std::span<const float> block)
{
    const Codes codes = encodeBlock(type, block);
    return std::fabs(codes.scale) * 1.05f + std::fabs(codes.offset) * 1e-3f + 1e-6f;
}
