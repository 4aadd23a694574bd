#pragma once

#include "Platform/Speech/MatrixView.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Speech {

// A row-major float matrix that owns its values.
class Matrix {
public:
    Matrix() = default;
    Matrix(std::size_t rows, std::size_t columns);
    Matrix(std::size_t rows, std::size_t columns, std::vector<float> values);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }

    std::span<float> values() { return values_; }
    std::span<const float> values() const { return values_; }
    std::span<float> row(std::size_t index) { return {values_.data() + index * columns_, columns_}; }
    std::span<const float> row(std::size_t index) const { return {values_.data() + index * columns_, columns_}; }
    float& operator()(std::size_t row, std::size_t column) { return values_[row * columns_ + column]; }
    float operator()(std::size_t row, std::size_t column) const { return values_[row * columns_ + column]; }

    MatrixView view() { return {values_.data(), rows_, columns_}; }
    ConstMatrixView view() const { return {values_.data(), rows_, columns_}; }
    operator MatrixView() { return view(); }
    operator ConstMatrixView() const { return view(); }

private:
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::vector<float> values_;
};

// A [rows, columns] view of the numbers of `scratch`, which grows to hold them if it is too small
// and is otherwise kept as it is: a buffer reused for several shapes in turn faults its pages in
// once, not for every use.
MatrixView scratchView(Matrix& scratch, std::size_t rows, std::size_t columns);

} // namespace Speech
