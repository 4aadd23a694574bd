#pragma once

#include "Platform/Speech/MatrixView.h"

#include <cstddef>
#include <functional>

namespace Speech {

enum class Transpose { no, yes };

// c = alpha·op(a)·op(b) + beta·c, through OpenBLAS. Linear-layer weights are stored [out, in],
// so x·Wᵀ is multiply(x, Transpose::no, W, Transpose::yes, y).
void multiply(ConstMatrixView a, Transpose transposeA, ConstMatrixView b, Transpose transposeB, MatrixView c,
              float alpha = 1.0f, float beta = 0.0f);

// Work that follows a product value by value (a bias, an activation), run on each block of c as
// soon as its values are final, by the thread that computed them: it then needs no pass over c
// of its own, where the threads would meet once more. `firstColumn` is the block's first column
// in c.
using ProductBlockFinish = std::function<void(MatrixView block, std::size_t firstColumn)>;

void multiply(ConstMatrixView a, Transpose transposeA, ConstMatrixView b, Transpose transposeB, MatrixView c,
              float alpha, float beta, const ProductBlockFinish& finish);

} // namespace Speech
