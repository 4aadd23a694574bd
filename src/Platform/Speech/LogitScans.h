#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <cstddef>
#include <span>

namespace Speech {

// Scans over a whole row of logits, taken a few times for every token a decoder samples. Over a
// vocabulary of fifty thousand, taken one number at a time, they cost more than the decoder step
// that made the row.

// The largest of `values`, which is not empty and holds no NaN.
float largest(std::span<const float> values, InstructionSet instructions = bestInstructionSet());

// The position of the first of the largest values. `values` is not empty and holds no NaN.
std::size_t indexOfLargest(std::span<const float> values, InstructionSet instructions = bestInstructionSet());

// The first position from `from` on whose value is above `threshold`, or values.size() for none.
std::size_t firstAbove(std::span<const float> values, float threshold, std::size_t from,
                       InstructionSet instructions = bestInstructionSet());

// log Σ exp(values): −∞ for none, or when all are −∞ (excluded tokens). The exponentials are
// summed in double precision, so the many small terms of a large vocabulary are not lost.
double logSumExp(std::span<const float> values, InstructionSet instructions = bestInstructionSet());

} // namespace Speech
