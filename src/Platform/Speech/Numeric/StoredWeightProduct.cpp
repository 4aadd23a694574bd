#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include "Platform/Speech/Gelu.h"
#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// Below this many weights, waking the other threads costs more than it saves.
constexpr std::size_t parallelWeightCount = std::size_t {1} << 16;

// Rows of a weight are dotted in chunks of about this many bytes, which stay in the first-level
// cache while every input row meets them.
constexpr std::size_t chunkBytes = 16 * 1024;

using StoredRowDots = void (*)(const std::byte*, std::size_t, std::size_t, const float*, float*, InstructionSet);

// The kernel that dots stored rows as they lie in the file, or none for types decoded first.
StoredRowDots storedRowDots(GgmlType type)
{
    switch (type) {
    case GgmlType::f16: return storedHalfRowDots;
    case GgmlType::q8_0: return storedEightBitRowDots;
    default: return nullptr;
    }
}

// dots(i, r) = input row i · weight row first + r, for `dots.columns()` rows.
void dotRows(ConstMatrixView input, const GgmlTensor& weight, std::size_t first, MatrixView dots,
             std::vector<float>& decoded, InstructionSet instructions)
{
    const std::size_t width = weight.rowLength();
    const std::size_t count = dots.columns();
    if (const StoredRowDots direct = storedRowDots(weight.type()); direct != nullptr) {
        const std::byte* stored = weight.bytes().data() + first * (weight.bytes().size() / weight.rowCount());
        for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
            direct(stored, count, width, input.row(inputRow).data(), dots.row(inputRow).data(), instructions);
        }
        return;
    }
    decoded.resize(width);
    for (std::size_t r = 0; r < count; ++r) {
        weight.dequantizeRows(first + r, 1, decoded, instructions);
        for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
            dots(inputRow, r) = dot(decoded.data(), input.row(inputRow).data(), width, instructions);
        }
    }
}

} // namespace

void multiplyStoredRows(ConstMatrixView input, const GgmlTensor& weight, std::size_t firstRow,
                        std::span<const float> bias, MatrixView output, ProductOutput mode, InstructionSet instructions)
{
    if (input.columns() != weight.rowLength() || output.rows() != input.rows()
        || firstRow + output.columns() > weight.rowCount() || (!bias.empty() && bias.size() != weight.rowCount())) {
        throw std::invalid_argument("Stored weight product shapes do not match");
    }
    instructions = usableInstructionSet(instructions);
    const std::size_t chunkRows = std::max<std::size_t>(1, chunkBytes / (weight.bytes().size() / weight.rowCount()));
    // Kept by each thread from one call to the next: a decoder step makes hundreds of calls.
    thread_local std::vector<float> dotValues;
    thread_local std::vector<float> decoded;
    dotValues.resize(std::max(dotValues.size(), chunkRows * input.rows()));
    for (std::size_t first = 0; first < output.columns(); first += chunkRows) {
        const std::size_t count = std::min(chunkRows, output.columns() - first);
        const MatrixView dots(dotValues.data(), input.rows(), count);
        dotRows(input, weight, firstRow + first, dots, decoded, instructions);
        for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
            for (std::size_t r = 0; r < count; ++r) {
                const float value = dots(inputRow, r) + (bias.empty() ? 0.0f : bias[firstRow + first + r]);
                float& out = output(inputRow, first + r);
                out = mode == ProductOutput::add ? out + value : value;
            }
        }
    }
    if (mode == ProductOutput::gelu) {
        for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
            geluOnCallingThread(output.row(inputRow), instructions);
        }
    }
}

void multiplyStoredWeight(ConstMatrixView input, const GgmlTensor& weight, std::span<const float> bias,
                          MatrixView output, ProductOutput mode, InstructionSet instructions)
{
    const StoredWeightOutput product {&weight, bias, output, mode};
    multiplyStoredWeights(input, std::span(&product, 1), instructions);
}

void multiplyStoredWeights(ConstMatrixView input, std::span<const StoredWeightOutput> products,
                           InstructionSet instructions)
{
    std::size_t totalRows = 0;
    std::size_t totalWeights = 0;
    for (const StoredWeightOutput& product : products) {
        const std::size_t outputWidth = product.weight->rowCount();
        if (input.columns() != product.weight->rowLength() || product.output.rows() != input.rows()
            || product.output.columns() != outputWidth
            || (!product.bias.empty() && product.bias.size() != outputWidth)) {
            throw std::invalid_argument("Stored weight product shapes do not match");
        }
        totalRows += outputWidth;
        totalWeights += outputWidth * input.columns();
    }
    instructions = usableInstructionSet(instructions);
    onNumericThreads(totalWeights >= parallelWeightCount, [&] {
        // The rows [shareBegin, shareEnd) of all the products taken as one.
        const auto multiplyShare = [&](std::size_t shareBegin, std::size_t shareEnd) {
            std::size_t productBegin = 0;
            for (const StoredWeightOutput& product : products) {
                const std::size_t productEnd = productBegin + product.weight->rowCount();
                const std::size_t begin = std::max(shareBegin, productBegin);
                const std::size_t end = std::min(shareEnd, productEnd);
                if (begin < end) {
                    const std::size_t first = begin - productBegin;
                    multiplyStoredRows(input, *product.weight, first, product.bias,
                                       product.output.columnBlock(first, end - begin), product.mode, instructions);
                }
                productBegin = productEnd;
            }
        };
        shareOutOnNumericThreads(totalRows, multiplyShare);
    });
}

} // namespace Speech
