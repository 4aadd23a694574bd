#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/NumericThreads.h"

#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// Below this many weights, waking the other threads costs more than it saves.
constexpr std::size_t parallelWeightCount = std::size_t {1} << 16;

using StoredRowDot = float (*)(const std::byte*, const float*, std::size_t, InstructionSet);

// The kernel that dots a stored row as it lies in the file, or none for types decoded first.
StoredRowDot storedRowDot(GgmlType type)
{
    switch (type) {
    case GgmlType::f16: return dotStoredHalves;
    case GgmlType::q8_0: return dotStoredEightBit;
    default: return nullptr;
    }
}

} // namespace

void multiplyStoredWeight(ConstMatrixView input, const GgmlTensor& weight, std::span<const float> bias,
                          MatrixView output, ProductOutput mode, InstructionSet instructions)
{
    const std::size_t width = weight.rowLength();
    const std::size_t outputWidth = weight.rowCount();
    if (input.columns() != width || output.rows() != input.rows() || output.columns() != outputWidth
        || (!bias.empty() && bias.size() != outputWidth)) {
        throw std::invalid_argument("Stored weight product shapes do not match");
    }
    instructions = usableInstructionSet(instructions);
    const StoredRowDot direct = storedRowDot(weight.type());
    const std::size_t rowBytes = weight.bytes().size() / outputWidth;
    const auto rowCount = static_cast<std::ptrdiff_t>(outputWidth);
    onNumericThreads(outputWidth * width >= parallelWeightCount, [&] {
        std::vector<float> decoded(direct != nullptr ? 0 : width);
        // Equal shares fixed in advance: a decoder step's products are small, and threads taking
        // shares as they came free spent more time agreeing on the next share than a quiet
        // machine's threads ever drift apart (at eight threads a step took a third longer).
#pragma omp for schedule(static)
        for (std::ptrdiff_t row = 0; row < rowCount; ++row) {
            const auto index = static_cast<std::size_t>(row);
            const std::byte* stored = weight.bytes().data() + index * rowBytes;
            if (direct == nullptr) {
                weight.dequantizeRows(index, 1, decoded, instructions);
            }
            const float shift = bias.empty() ? 0.0f : bias[index];
            for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
                const float* in = input.row(inputRow).data();
                const float value = shift
                    + (direct != nullptr ? direct(stored, in, width, instructions)
                                         : dot(decoded.data(), in, width, instructions));
                float& out = output(inputRow, index);
                out = mode == ProductOutput::add ? out + value : value;
            }
        }
    });
}

} // namespace Speech
