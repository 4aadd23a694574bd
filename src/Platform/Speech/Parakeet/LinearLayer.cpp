#include "Platform/Speech/Parakeet/LinearLayer.h"

#include "Platform/Speech/MatrixProduct.h"

namespace Speech {

void LinearLayer::apply(ConstMatrixView input, MatrixView output, Matrix& scratch, float alpha, float beta) const
{
    multiply(input, Transpose::no, weight.view(scratch), Transpose::yes, output, alpha, beta);
    if (bias.empty()) {
        return;
    }
    for (std::size_t row = 0; row < output.rows(); ++row) {
        const std::span<float> values = output.row(row);
        for (std::size_t column = 0; column < values.size(); ++column) {
            values[column] += alpha * bias[column];
        }
    }
}

} // namespace Speech
