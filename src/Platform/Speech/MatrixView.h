#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace Speech {

// A row-major window onto float data owned elsewhere. Rows may lie further apart than they are
// long, so a head's columns inside a wider matrix are a view too, without copying.
template <typename Element>
class BasicMatrixView {
public:
    BasicMatrixView(Element* data, std::size_t rows, std::size_t columns)
        : BasicMatrixView(data, rows, columns, columns)
    {
    }

    BasicMatrixView(Element* data, std::size_t rows, std::size_t columns, std::size_t rowStride)
        : data_(data)
        , rows_(rows)
        , columns_(columns)
        , rowStride_(rowStride)
    {
        if (rowStride < columns) {
            throw std::invalid_argument("A matrix view's rows cannot overlap");
        }
    }

    // A writable view reads as a read-only one.
    template <typename Mutable>
    requires(std::is_same_v<const Mutable, Element> && !std::is_same_v<Mutable, Element>)
        BasicMatrixView(BasicMatrixView<Mutable> other)
        : BasicMatrixView(other.data(), other.rows(), other.columns(), other.rowStride())
    {
    }

    Element* data() const { return data_; }
    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }
    std::size_t rowStride() const { return rowStride_; }

    std::span<Element> row(std::size_t index) const { return {data_ + index * rowStride_, columns_}; }
    Element& operator()(std::size_t row, std::size_t column) const { return data_[row * rowStride_ + column]; }

    BasicMatrixView columnBlock(std::size_t first, std::size_t count) const
    {
        if (first > columns_ || count > columns_ - first) {
            throw std::out_of_range("Column block outside the matrix");
        }
        return {data_ + first, rows_, count, rowStride_};
    }

    BasicMatrixView rowBlock(std::size_t first, std::size_t count) const
    {
        if (first > rows_ || count > rows_ - first) {
            throw std::out_of_range("Row block outside the matrix");
        }
        return {data_ + first * rowStride_, count, columns_, rowStride_};
    }

private:
    Element* data_;
    std::size_t rows_;
    std::size_t columns_;
    std::size_t rowStride_;
};

using MatrixView = BasicMatrixView<float>;
using ConstMatrixView = BasicMatrixView<const float>;

} // namespace Speech
