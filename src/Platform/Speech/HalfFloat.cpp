#include "Platform/Speech/HalfFloat.h"

#include <bit>
#include <cmath>

namespace Speech {

float halfToFloat(std::uint16_t bits)
{
    const std::uint32_t sign = static_cast<std::uint32_t>(bits & 0x8000u) << 16;
    const std::uint32_t exponent = (bits >> 10) & 0x1fu;
    const std::uint32_t mantissa = bits & 0x3ffu;
    if (exponent == 0) {
        const float magnitude = std::ldexp(static_cast<float>(mantissa), -24);
        return sign != 0 ? -magnitude : magnitude;
    }
    if (exponent == 0x1f) {
        return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    }
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

std::uint16_t floatToHalf(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude > 0x7f800000u) {
        return sign | 0x7e00u; // NaN stays NaN
    }
    if (magnitude >= 0x477ff000u) {
        return sign | 0x7c00u; // 65520 and beyond round to infinity
    }
    if (magnitude >= 0x38800000u) {
        // A normal half: rebias the exponent and round the mantissa from 23 bits to 10.
        std::uint32_t half = (magnitude - 0x38000000u) >> 13;
        const std::uint32_t dropped = magnitude & 0x1fffu;
        if (dropped > 0x1000u || (dropped == 0x1000u && (half & 1u) != 0)) {
            ++half; // a carry into the exponent is still the right number
        }
        return static_cast<std::uint16_t>(sign | half);
    }
    // Zero or a subnormal half, a whole multiple of 2^-24; scaling by 2^24 is exact.
    const auto units = std::lrint(std::bit_cast<float>(magnitude) * 16777216.0f);
    return static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(units));
}

} // namespace Speech
