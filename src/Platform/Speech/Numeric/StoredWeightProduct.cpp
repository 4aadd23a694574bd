#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include "Platform/Speech/Gelu.h"
#include "Platform/Speech/Numeric/VectorDot.h"
#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <omp.h>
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

// Output columns [begin, end) of one product, on the calling thread.
void multiplyRows(ConstMatrixView input, const StoredWeightOutput& product, std::size_t begin, std::size_t end,
                  InstructionSet instructions)
{
    const GgmlTensor& weight = *product.weight;
    const std::size_t width = weight.rowLength();
    const StoredRowDot direct = storedRowDot(weight.type());
    const std::size_t rowBytes = weight.bytes().size() / weight.rowCount();
    std::vector<float> decoded(direct != nullptr ? 0 : width);
    for (std::size_t index = begin; index < end; ++index) {
        const std::byte* stored = weight.bytes().data() + index * rowBytes;
        if (direct == nullptr) {
            weight.dequantizeRows(index, 1, decoded, instructions);
        }
        const float shift = product.bias.empty() ? 0.0f : product.bias[index];
        for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
            const float* in = input.row(inputRow).data();
            const float value = shift
                + (direct != nullptr ? direct(stored, in, width, instructions)
                                     : dot(decoded.data(), in, width, instructions));
            float& out = product.output(inputRow, index);
            out = product.mode == ProductOutput::add ? out + value : value;
        }
    }
    if (product.mode == ProductOutput::gelu) {
        for (std::size_t inputRow = 0; inputRow < input.rows(); ++inputRow) {
            geluOnCallingThread(product.output.row(inputRow).subspan(begin, end - begin), instructions);
        }
    }
}

} // namespace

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
        // Equal shares fixed in advance: a decoder step's products are small, and threads taking
        // shares as they came free spent more time agreeing on the next share than a quiet
        // machine's threads ever drift apart (at eight threads a step took a third longer).
        const auto thread = static_cast<std::size_t>(omp_get_thread_num());
        const auto threads = static_cast<std::size_t>(omp_get_num_threads());
        const std::size_t shareBegin = totalRows * thread / threads;
        const std::size_t shareEnd = totalRows * (thread + 1) / threads;
        std::size_t productBegin = 0;
        for (const StoredWeightOutput& product : products) {
            const std::size_t productEnd = productBegin + product.weight->rowCount();
            const std::size_t begin = std::max(shareBegin, productBegin);
            const std::size_t end = std::min(shareEnd, productEnd);
            if (begin < end) {
                multiplyRows(input, product, begin - productBegin, end - productBegin, instructions);
            }
            productBegin = productEnd;
        }
        // The outputs are complete for every thread once all have passed here.
#pragma omp barrier
    });
}

} // namespace Speech
