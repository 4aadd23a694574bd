#pragma once

#include "Platform/Speech/Parakeet/SafetensorsType.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Speech {

// One tensor of a safetensors file: its bytes inside the mapped file and how to read them.
struct SafetensorsTensor {
    std::string name;
    SafetensorsType type;
    std::vector<std::size_t> shape; // outermost first
    std::span<const std::byte> data; // exactly elementCount() elements, little-endian

    std::size_t elementCount() const;

    // Elements [first, first + output.size()) as floats; 8-bit integers keep their integer value.
    void widen(std::size_t first, std::span<float> output) const;
    std::vector<float> toFloats() const;

    // Hands the pages of the mapped file that hold this tensor back to the system, so a pass over
    // a whole model keeps at most the tensor at hand resident. The bytes stay readable: they are
    // paged in from the file again when next read.
    void releasePages() const;
};

} // namespace Speech
