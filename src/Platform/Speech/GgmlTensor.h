#pragma once

#include "Platform/Speech/GgmlType.h"
#include "Platform/Speech/InstructionSet.h"
#include "Platform/Speech/Matrix.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Speech {

// One tensor of a ggml file: its encoded bytes inside the mapped file, and how to read them.
// Rows run along the innermost dimension, so a linear weight [out, in] has `out` rows of `in`.
class GgmlTensor {
public:
    GgmlTensor(std::string name, GgmlType type, std::vector<std::size_t> shape, std::span<const std::byte> data);

    const std::string& name() const { return name_; }
    GgmlType type() const { return type_; }
    const std::vector<std::size_t>& shape() const { return shape_; } // outermost first, as PyTorch prints it

    std::span<const std::byte> bytes() const { return data_; } // as stored, unaligned
    std::size_t rowLength() const { return shape_.back(); }
    std::size_t rowCount() const;

    // One row as floats, for weights used a row at a time such as the token embedding.
    void dequantizeRow(std::size_t row, std::span<float> output) const;
    // `count` consecutive rows from `first`, into output [count · rowLength].
    void dequantizeRows(std::size_t first, std::size_t count, std::span<float> output,
                        InstructionSet instructions = bestInstructionSet()) const;
    // The whole tensor as floats, [rowCount, rowLength].
    Matrix toMatrix() const;
    // The same into `output`, of that shape; rows in parallel.
    void widenInto(MatrixView output) const;

private:
    std::string name_;
    GgmlType type_;
    std::vector<std::size_t> shape_;
    std::span<const std::byte> data_;
    std::size_t rowBytes_;
};

} // namespace Speech
