#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/SafetensorsTensor.h"

#include <cstddef>

namespace Speech {

// A weight matrix as its file stores it: rows along the outermost dimension, everything inside
// one row. Float32 data is used where it lies in the mapped file; half precision, bfloat16 and
// 8-bit integers with a scale per row (per output channel) are widened to floats on use.
class StoredMatrix {
public:
    // rowScales: for 8-bit integer values, a float per row; nothing for float types.
    explicit StoredMatrix(const SafetensorsTensor& values, const SafetensorsTensor* rowScales = nullptr);

    std::size_t rows() const { return rows_; }
    std::size_t columns() const { return columns_; }

    // The matrix as floats: in place when stored as aligned float32, else widened into `scratch`
    // (reshaped when its shape differs), rows in parallel. Valid while `scratch` is unchanged.
    ConstMatrixView view(Matrix& scratch) const;

    // Float32 data of the mapped file, or nothing when the matrix must be widened.
    const float* inPlaceValues() const;

    // Rows [first, first + count) as floats into `output`, on the calling thread.
    void widenRows(std::size_t first, std::size_t count, std::span<float> output) const;

private:
    const SafetensorsTensor* values_;
    const SafetensorsTensor* rowScales_;
    std::size_t rows_;
    std::size_t columns_;
};

// A matrix widened once and kept, for weights used at every decoding step; float32 data stays in
// the mapped file.
class ResidentMatrix {
public:
    explicit ResidentMatrix(const StoredMatrix& stored);

    ConstMatrixView view() const;

private:
    Matrix widened_;
    const float* inPlace_;
    std::size_t rows_;
    std::size_t columns_;
};

} // namespace Speech
