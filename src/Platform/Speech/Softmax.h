#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <span>

namespace Speech {

// exp(x − max) / Σ exp(x − max), in place; subtracting the maximum keeps large logits finite.
// Answers log Σ exp(x) of the values it was given (−∞ for none), which lets softmaxes taken over
// parts of a row be joined into the softmax of the whole.
float softmax(std::span<float> values, InstructionSet instructions = bestInstructionSet());

} // namespace Speech
