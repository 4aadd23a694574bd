#pragma once

#include <cstdint>

// The 128-bit permuted congruential generator with its 64-bit xor-shift-low, random-rotation
// output. It is seeded from one integer through the seed sequence hashing numpy uses, so a seed
// gives numpy's Generator(PCG64(seed)) stream bit for bit: the test models are written with the
// same weights as the models their reference outputs were computed on.
class Pcg64 {
public:
    explicit Pcg64(std::uint64_t seed);

    std::uint64_t nextWord();
    // Uniform in [0, 1), in steps of 2^-53.
    double nextUnit();

private:
    void step();

    unsigned __int128 state_ = 0;
    unsigned __int128 increment_ = 0;
};
