#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/NumericThreads.h"

#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// Below this many weights, waking the other threads costs more than it saves.
constexpr std::size_t parallelWeightCount = std::size_t {1} << 16;
// The smallest share of rows a thread takes at a time. Shares shrink as the rows run out, so a
// thread the system held back leaves less for the others to wait on.
constexpr int smallestRowShare = 8;

} // namespace

void multiplyStoredWeight(ConstMatrixView input, const GgmlTensor& weight, MatrixView output,
                          InstructionSet instructions)
{
    const std::size_t width = weight.rowLength();
    const std::size_t outputWidth = weight.rowCount();
    if (input.columns() != width || output.rows() != input.rows() || output.columns() != outputWidth) {
        throw std::invalid_argument("Stored weight product shapes do not match");
    }
    instructions = usableInstructionSet(instructions);
    // Half-precision rows are multiplied straight from the file; other types are decoded a row
    // at a time into a buffer the first-level cache holds.
    const bool direct = weight.type() == GgmlType::f16 && instructions == InstructionSet::avx2;
    const std::size_t rowBytes = weight.bytes().size() / outputWidth;
    const auto rowCount = static_cast<std::ptrdiff_t>(outputWidth);
    useNumericThreadCountOnThisThread();
#pragma omp parallel if (outputWidth * width >= parallelWeightCount)
    {
        std::vector<float> decoded(direct ? 0 : width);
#pragma omp for schedule(guided, smallestRowShare)
        for (std::ptrdiff_t row = 0; row < rowCount; ++row) {
            const auto index = static_cast<std::size_t>(row);
            if (direct) {
                const std::byte* stored = weight.bytes().data() + index * rowBytes;
                for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
                    output(inputRow, index) = dotStoredHalves(stored, input.row(inputRow).data(), width, instructions);
                }
                continue;
            }
            weight.dequantizeRows(index, 1, decoded, instructions);
            for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
                output(inputRow, index) = dot(decoded.data(), input.row(inputRow).data(), width, instructions);
            }
        }
    }
}

} // namespace Speech
