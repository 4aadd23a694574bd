#pragma once

#include "Platform/Speech/InstructionSet.h"
#include "Platform/Speech/MatrixView.h"

#include <span>

namespace Speech {

// SiLU (swish), x·σ(x), in place.
void silu(std::span<float> values, InstructionSet instructions = bestInstructionSet());

// The gated linear unit over the columns: output[r][c] = input[r][c]·σ(input[r][c + width]) with
// input [rows, 2·width] and output [rows, width].
void gatedLinearUnit(ConstMatrixView input, MatrixView output, InstructionSet instructions = bestInstructionSet());

} // namespace Speech
