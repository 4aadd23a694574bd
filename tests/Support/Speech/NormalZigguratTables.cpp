#include "Support/Speech/NormalZigguratTables.h"

#include <cmath>

namespace {

// The area of every layer, the base strip's including the tail: with the tail's start it
// defines the ziggurat.
constexpr double layerArea = 4.928673233974652e-3;
constexpr double magnitudeScale = 0x1.0p52;

// The reference tables were made with an exp that rounded the density at layer 38's edge one
// unit in the last place above the correctly rounded value this system's exp gives. Every layer
// above it is built on that density, and draws depend on every bit of the tables.
constexpr std::size_t misroundedLayer = 38;

double density(double x, std::size_t layer)
{
    const double value = std::exp(-0.5 * x * x);
    return layer == misroundedLayer ? std::nextafter(value, 1.0) : value;
}

NormalZigguratTables computeTables()
{
    std::array<double, 256> edges {};
    NormalZigguratTables tables {};
    edges[255] = normalZigguratTailStart;
    tables.heights[255] = density(edges[255], 255);
    // Each layer's edge from the one below it: the layer between them has the common area.
    for (std::size_t layer = 254; layer >= 1; --layer) {
        const double below = edges[layer + 1];
        edges[layer] = std::sqrt(-2.0 * std::log(layerArea / below + tables.heights[layer + 1]));
        tables.heights[layer] = density(edges[layer], layer);
    }
    // The base strip is as wide as a rectangle of the common area at the tail's height.
    edges[0] = layerArea / tables.heights[255];
    tables.heights[0] = 1.0;
    for (std::size_t layer = 0; layer < 256; ++layer) {
        tables.widths[layer] = edges[layer] / magnitudeScale;
    }
    // A magnitude below the accept limit lies inside the next layer's rectangle, under the curve
    // for sure; the top layer has no rectangle below its curve.
    const auto limit = [](double inner, double outer) {
        return static_cast<std::uint64_t>(std::nearbyint(inner / outer * magnitudeScale));
    };
    tables.acceptLimits[0] = limit(edges[255], edges[0]);
    tables.acceptLimits[1] = 0;
    for (std::size_t layer = 2; layer < 256; ++layer) {
        tables.acceptLimits[layer] = limit(edges[layer - 1], edges[layer]);
    }
    return tables;
}

} // namespace

const NormalZigguratTables& normalZigguratTables()
{
    static const NormalZigguratTables tables = computeTables();
    return tables;
}
