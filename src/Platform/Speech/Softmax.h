#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <span>

namespace Speech {

// exp(x − max) / Σ exp(x − max), in place; subtracting the maximum keeps large logits finite.
void softmax(std::span<float> values, InstructionSet instructions = bestInstructionSet());

} // namespace Speech
