#pragma once

#include <cstdint>

namespace Speech {

// IEEE 754 binary16 to float, exact for every value including subnormals, infinities and NaN.
float halfToFloat(std::uint16_t bits);

// float to the nearest binary16 (ties to even); beyond the largest half it is infinity.
std::uint16_t floatToHalf(float value);

} // namespace Speech
