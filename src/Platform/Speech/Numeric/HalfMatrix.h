#pragma once

#include "Platform/Speech/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Speech {

// A row-major matrix of binary16 numbers: what a decoder reads at every step but never changes,
// such as the keys and values of the encoded audio, kept at half the bytes.
class HalfMatrix {
public:
    HalfMatrix() = default;
    // Each value rounded to the nearest half.
    explicit HalfMatrix(ConstMatrixView values);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }
    // The row's halves as bytes, the form the vector kernels read stored halves in.
    const std::byte* row(std::size_t index) const
    {
        return reinterpret_cast<const std::byte*>(values_.data() + index * columns_);
    }
    // Widened back to floats, for work that needs them as floats.
    Matrix toMatrix() const;

private:
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::vector<std::uint16_t> values_;
};

} // namespace Speech
