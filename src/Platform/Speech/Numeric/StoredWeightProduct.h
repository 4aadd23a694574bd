#pragma once

#include "Platform/Speech/GgmlTensor.h"
#include "Platform/Speech/InstructionSet.h"
#include "Platform/Speech/MatrixView.h"

namespace Speech {

// output = input·Wᵀ for a linear weight W [out, in] still in its stored type. Each row of W is
// read once and met by every input row while it is in the first-level cache (half precision as
// stored, other types decoded into a small per-thread buffer), so the weights are read from
// memory a single time and never widened as a whole: the shape of a decoder step, a few input
// rows against a large weight. Output rows are split among the numeric threads.
void multiplyStoredWeight(ConstMatrixView input, const GgmlTensor& weight, MatrixView output,
                          InstructionSet instructions = bestInstructionSet());

} // namespace Speech
