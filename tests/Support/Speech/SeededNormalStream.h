#pragma once

#include "Support/Speech/NormalZigguratTables.h"
#include "Support/Speech/Pcg64.h"

#include <cstdint>
#include <span>

// Standard normal draws by the 256-layer ziggurat over a seeded PCG64, the same float64 values,
// in the same order, as numpy's Generator(PCG64(seed)).standard_normal.
class SeededNormalStream {
public:
    explicit SeededNormalStream(std::uint64_t seed);

    double next();
    void fill(std::span<double> values);

private:
    double tail(bool negative);

    Pcg64 bits_;
    const NormalZigguratTables& tables_;
};
