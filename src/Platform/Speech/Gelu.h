#pragma once

#include "Platform/Speech/InstructionSet.h"

#include <span>

namespace Speech {

// GELU in its exact form, x·Φ(x) = ½·x·(1 + erf(x/√2)), in place. Whisper was trained with this
// form, not the tanh approximation. On the threads of the caller's region if it runs in one.
void gelu(std::span<float> values, InstructionSet instructions = bestInstructionSet());

// The same on the calling thread alone, for a share of values a thread of a region already has.
void geluOnCallingThread(std::span<float> values, InstructionSet instructions = bestInstructionSet());

} // namespace Speech
