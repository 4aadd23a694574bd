#pragma once

#include "Platform/Speech/Parakeet/StoredMatrix.h"

#include <span>
#include <vector>

namespace Speech {

// A linear layer: a stored weight [out, in] and an optional bias [out].
struct LinearLayer {
    StoredMatrix weight;
    std::vector<float> bias; // empty when the layer has none

    // output = alpha·(input·Wᵀ + bias) + beta·output; beta 1 adds onto a residual in place.
    // A weight that is not float32 in the file is widened a tile at a time into `scratch`, which
    // keeps its size for the next call. Opens its own parallel region: not for use inside one.
    void apply(ConstMatrixView input, MatrixView output, Matrix& scratch, float alpha = 1.0f, float beta = 0.0f) const;
};

} // namespace Speech
