#pragma once

#include "Platform/Speech/GgmlType.h"
#include "Platform/Speech/InstructionSet.h"

#include <cstddef>
#include <span>

namespace Speech {

// Decodes one stretch of a tensor (a row, or a whole layer) into floats. The encoded bytes are
// read as they lie in the model file, without any alignment. Their length must be exactly what
// output.size() numbers of this type take, and output.size() a whole number of blocks.
void dequantize(GgmlType type, std::span<const std::byte> encoded, std::span<float> output,
                InstructionSet instructions = bestInstructionSet());

// The bytes that `count` numbers of this type take; count must be a whole number of blocks.
std::size_t ggmlByteCount(GgmlType type, std::size_t count);

} // namespace Speech
