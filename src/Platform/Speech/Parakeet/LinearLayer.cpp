#include "Platform/Speech/Parakeet/LinearLayer.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericCrew.h"

#include <algorithm>

namespace Speech {

namespace {

// A tile of widened weights fits a core's second-level cache with room to spare.
constexpr std::size_t tileBytes = 512 * 1024;

// The product with a weight stored narrower than float32, widened a tile of rows at a time by each
// thread into its own part of `scratch` and multiplied while it is in that core's cache (OpenBLAS
// runs single-threaded inside a parallel region). Widening the whole weight first wrote and read
// back four bytes per weight through memory, a sixth of the encoder's time.
void multiplyInTiles(ConstMatrixView input, const StoredMatrix& weight, MatrixView output, Matrix& scratch, float alpha,
                     float beta)
{
    const std::size_t columns = weight.columns();
    const std::size_t tileRows = std::max<std::size_t>(1, tileBytes / (columns * sizeof(float)));
    const std::size_t tileCount = (weight.rows() + tileRows - 1) / tileRows;
    const MatrixView tiles = threadScratchRows(scratch, tileRows, columns);
    shareOutOnNumericTeam(true, tileCount, [&](std::size_t begin, std::size_t end) {
        const MatrixView ownTile = ownScratchRows(tiles, tileRows);
        for (std::size_t index = begin; index < end; ++index) {
            const std::size_t first = index * tileRows;
            const std::size_t count = std::min(tileRows, weight.rows() - first);
            const MatrixView tile = ownTile.rowBlock(0, count);
            weight.widenRows(first, count, std::span<float>(tile.data(), count * columns));
            multiply(input, Transpose::no, tile, Transpose::yes, output.columnBlock(first, count), alpha, beta);
        }
    });
}

} // namespace

void LinearLayer::apply(ConstMatrixView input, MatrixView output, Matrix& scratch, float alpha, float beta) const
{
    if (weight.inPlaceValues() != nullptr) {
        multiply(input, Transpose::no, weight.view(scratch), Transpose::yes, output, alpha, beta);
    } else {
        multiplyInTiles(input, weight, output, scratch, alpha, beta);
    }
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
