#pragma once

#include "Platform/Speech/InstructionSet.h"
#include "Platform/Speech/MatrixView.h"

#include <span>

namespace Speech {

// Normalises each row in place to zero mean and unit (population) variance, then scales by
// weight and adds bias, as the transformer layers of both engines do.
void layerNorm(MatrixView rows, std::span<const float> weight, std::span<const float> bias, float epsilon = 1e-5f,
               InstructionSet instructions = bestInstructionSet());

} // namespace Speech
