#pragma once

#include <cstdint>

namespace Speech {

// IEEE 754 binary16 to float, exact for every value including subnormals, infinities and NaN.
float halfToFloat(std::uint16_t bits);

} // namespace Speech
