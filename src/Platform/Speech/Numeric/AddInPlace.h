#pragma once

#include "Platform/Speech/MatrixView.h"

namespace Speech {

// target += addend, element by element: the residual connections of the transformer layers.
void addInPlace(MatrixView target, ConstMatrixView addend);

} // namespace Speech
