#include "Platform/Speech/Whisper/WhisperLinear.h"

#include "Platform/Speech/Gelu.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericCrew.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// The blocks a window's product is cut into, as the matrix product cuts its own: rows of the
// input by rows of W (columns of the output).
constexpr std::size_t pieceRows = 128;
constexpr std::size_t pieceColumns = 128;

} // namespace

WhisperLinear::WhisperLinear(const WhisperModelFile& file, const std::string& prefix, bool hasBias)
    : weight_(&file.tensor(prefix + ".weight"))
{
    if (hasBias) {
        bias_ = file.tensor(prefix + ".bias").toMatrix();
    }
}

void WhisperLinear::apply(ConstMatrixView input, MatrixView output, ProductOutput mode, Matrix* widenedWeight) const
{
    if (input.rows() <= storedWeightRowLimit) {
        multiplyStoredWeight(input, *weight_, bias_.values(), output, mode);
        return;
    }
    // Each piece widens the rows of W it needs into its thread's own tile, multiplies there, and
    // adds the bias and GELU to its block of the output: the threads meet once for the whole
    // layer, where widening W and the pass over an encoder window's millions of outputs had them
    // meet twice more, and beside busy programs each meeting waits for a thread with no core.
    // A tile is widened again for each block of input rows, which costs little beside its product.
    const std::size_t depth = weight_->rowLength();
    if (input.columns() != depth || output.rows() != input.rows() || output.columns() != weight_->rowCount()) {
        throw std::invalid_argument("Linear layer '" + weight_->name() + "' does not fit its input or output");
    }
    Matrix ownTiles;
    const MatrixView tiles =
        threadScratchRows(widenedWeight != nullptr ? *widenedWeight : ownTiles, pieceColumns, depth);
    const std::size_t rowPieces = (output.rows() + pieceRows - 1) / pieceRows;
    const std::size_t columnPieces = (output.columns() + pieceColumns - 1) / pieceColumns;
    const float beta = mode == ProductOutput::add ? 1.0f : 0.0f;
    const InstructionSet instructions = bestInstructionSet();
    shareOutOnNumericTeam(true, rowPieces * columnPieces, [&](std::size_t begin, std::size_t end) {
        const MatrixView tile = ownScratchRows(tiles, pieceColumns);
        std::size_t widenedColumn = output.columns();
        for (std::size_t piece = begin; piece < end; ++piece) {
            const std::size_t row = piece % rowPieces * pieceRows;
            const std::size_t column = piece / rowPieces * pieceColumns;
            const std::size_t rows = std::min(pieceRows, output.rows() - row);
            const std::size_t columns = std::min(pieceColumns, output.columns() - column);
            const MatrixView weightRows = tile.rowBlock(0, columns);
            if (column != widenedColumn) {
                weight_->dequantizeRows(column, columns, std::span<float>(weightRows.data(), columns * depth),
                                        instructions);
                widenedColumn = column;
            }
            const MatrixView block = output.rowBlock(row, rows).columnBlock(column, columns);
            multiply(input.rowBlock(row, rows), Transpose::no, weightRows, Transpose::yes, block, 1.0f, beta);
            finishBlock(block, column, mode);
        }
    });
}

void WhisperLinear::finishBlock(MatrixView block, std::size_t firstColumn, ProductOutput mode) const
{
    const std::span<const float> bias = bias_.values().empty()
        ? std::span<const float>()
        : std::span<const float>(bias_.values()).subspan(firstColumn, block.columns());
    if (bias.empty() && mode != ProductOutput::gelu) {
        return;
    }
    for (std::size_t row = 0; row < block.rows(); ++row) {
        const std::span<float> values = block.row(row);
        if (!bias.empty()) {
            std::transform(values.begin(), values.end(), bias.begin(), values.begin(), std::plus<>());
        }
        if (mode == ProductOutput::gelu) {
            geluOnCallingThread(values);
        }
    }
}

void WhisperLinear::applyOutputs(ConstMatrixView input, std::size_t firstOutput, MatrixView output) const
{
    multiplyStoredRows(input, *weight_, firstOutput, bias_.values(), output);
}

void WhisperLinear::applyEach(ConstMatrixView input, std::initializer_list<Output> outputs, Matrix* widenedWeight)
{
    if (input.rows() > storedWeightRowLimit) {
        for (const Output& each : outputs) {
            each.linear.apply(input, each.output, ProductOutput::replace, widenedWeight);
        }
        return;
    }
    std::vector<StoredWeightOutput> products;
    for (const Output& each : outputs) {
        products.push_back({each.linear.weight_, each.linear.bias_.values(), each.output});
    }
    multiplyStoredWeights(input, products);
}

} // namespace Speech
