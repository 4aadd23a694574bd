#include "Support/Speech/SeededNormalStream.h"

#include <cmath>

SeededNormalStream::SeededNormalStream(std::uint64_t seed)
    : bits_(seed)
    , tables_(normalZigguratTables())
{
}

double SeededNormalStream::next()
{
    for (;;) {
        // Eight bits pick the layer, one the sign, 52 the magnitude.
        const std::uint64_t word = bits_.nextWord();
        const std::size_t layer = word & 0xff;
        const bool negative = ((word >> 8) & 1) != 0;
        const std::uint64_t magnitude = (word >> 9) & 0x000fffffffffffffULL;
        const double value = static_cast<double>(magnitude) * tables_.widths[layer] * (negative ? -1.0 : 1.0);
        if (magnitude < tables_.acceptLimits[layer]) {
            return value;
        }
        if (layer == 0) {
            return tail(((magnitude >> 8) & 1) != 0);
        }
        const double height = tables_.heights[layer];
        const double below = tables_.heights[layer - 1];
        if ((below - height) * bits_.nextUnit() + height < std::exp(-0.5 * value * value)) {
            return value;
        }
    }
}

// Marsaglia's method for the tail beyond the base strip; 1 - u keeps the logarithm finite.
double SeededNormalStream::tail(bool negative)
{
    for (;;) {
        const double x = -(1.0 / normalZigguratTailStart) * std::log1p(-bits_.nextUnit());
        const double y = -std::log1p(-bits_.nextUnit());
        if (y + y > x * x) {
            return negative ? -(normalZigguratTailStart + x) : normalZigguratTailStart + x;
        }
    }
}

void SeededNormalStream::fill(std::span<double> values)
{
    for (double& value : values) {
        value = next();
    }
}
