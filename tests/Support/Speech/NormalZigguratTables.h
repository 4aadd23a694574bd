#pragma once

#include <array>
#include <cstdint>

// Where the 256-layer ziggurat of the standard normal distribution gives way to its tail.
constexpr double normalZigguratTailStart = 3.6541528853610087963519472518;

// The ziggurat's layers over 52-bit magnitudes, layer 0 being the base strip with the tail. A
// draw in layer i is accepted at once when its magnitude is below the layer's accept limit; its
// value is the magnitude times the layer's width (the layer's right edge over 2^52). The heights
// are the density at each layer's right edge, but the first, which is the density's peak.
struct NormalZigguratTables {
    std::array<std::uint64_t, 256> acceptLimits;
    std::array<double, 256> widths;
    std::array<double, 256> heights;
};

// Computed once, bit for bit the tables numpy's standard_normal draws by.
const NormalZigguratTables& normalZigguratTables();
