#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Seeded random values, so a failing case fails the same way every run.
inline std::vector<float> randomValues(std::size_t count, std::uint32_t seed, float spread = 1.0f)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> distribution(0.0f, spread);
    std::vector<float> values(count);
    for (float& value : values) {
        value = distribution(generator);
    }
    return values;
}

// Every instruction set this processor runs, so each kernel form is checked where it can be.
inline std::vector<Speech::InstructionSet> usableInstructionSets()
{
    std::vector<Speech::InstructionSet> sets;
    for (const Speech::InstructionSet set :
         {Speech::InstructionSet::scalar, Speech::InstructionSet::avx2, Speech::InstructionSet::avx512}) {
        if (set <= Speech::bestInstructionSet()) {
            sets.push_back(set);
        }
    }
    return sets;
}

inline std::string instructionSetName(Speech::InstructionSet instructions)
{
    switch (instructions) {
    case Speech::InstructionSet::avx512: return "Avx512";
    case Speech::InstructionSet::avx2: return "Avx2";
    case Speech::InstructionSet::scalar: break;
    }
    return "Scalar";
}
