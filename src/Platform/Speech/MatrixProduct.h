#pragma once

#include "Platform/Speech/MatrixView.h"

namespace Speech {

enum class Transpose { no, yes };

// c = alpha·op(a)·op(b) + beta·c, through OpenBLAS. Linear-layer weights are stored [out, in],
// so x·Wᵀ is multiply(x, Transpose::no, W, Transpose::yes, y).
void multiply(ConstMatrixView a, Transpose transposeA, ConstMatrixView b, Transpose transposeB, MatrixView c,
              float alpha = 1.0f, float beta = 0.0f);

} // namespace Speech
