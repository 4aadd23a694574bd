#pragma once

#include "Platform/Speech/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Speech {

// A matrix of binary16 numbers: what a decoder reads at every step but never changes, such as
// the keys and values of the encoded audio, kept at half the bytes. Its columns are stored in
// equal blocks, each block row-major and whole before the next: an attention head that reads only
// its own columns then reads one stretch of memory, which the processor fetches ahead, instead
// of a short piece of every row.
class HalfMatrix {
public:
    HalfMatrix() = default;
    // Each value rounded to the nearest half. Throws unless `blockCount` divides the columns.
    explicit HalfMatrix(ConstMatrixView values, std::size_t blockCount = 1);

    // The same in place of what it held, in the memory it has when that is large enough.
    void assign(ConstMatrixView values, std::size_t blockCount = 1);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }
    std::size_t blockWidth() const { return blockWidth_; }
    // The first row of a block's halves as bytes, the form the vector kernels read stored halves
    // in; its next row starts `blockWidth()` halves later.
    const std::byte* block(std::size_t index) const
    {
        return reinterpret_cast<const std::byte*>(values_.data() + index * rows_ * blockWidth_);
    }
    // Widened back to floats, for work that needs them as floats.
    Matrix toMatrix() const;

private:
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::size_t blockWidth_ = 0;
    std::vector<std::uint16_t> values_;
};

} // namespace Speech
