#include "Platform/Speech/GgmlTensor.h"

#include "Platform/Speech/Dequantize.h"
#include "Platform/Speech/NumericCrew.h"

#include <stdexcept>
#include <utility>

namespace Speech {

GgmlTensor::GgmlTensor(std::string name, GgmlType type, std::vector<std::size_t> shape, std::span<const std::byte> data)
    : name_(std::move(name))
    , type_(type)
    , shape_(std::move(shape))
    , data_(data)
{
    if (shape_.empty()) {
        throw std::invalid_argument("A tensor needs at least one dimension");
    }
    rowBytes_ = ggmlByteCount(type_, rowLength());
    if (rowBytes_ * rowCount() != data_.size()) {
        throw std::invalid_argument("Tensor data does not match its shape");
    }
}

std::size_t GgmlTensor::rowCount() const
{
    std::size_t rows = 1;
    for (std::size_t i = 0; i + 1 < shape_.size(); ++i) {
        rows *= shape_[i];
    }
    return rows;
}

void GgmlTensor::dequantizeRow(std::size_t row, std::span<float> output) const
{
    if (row >= rowCount() || output.size() != rowLength()) {
        throw std::out_of_range("Row " + std::to_string(row) + " of tensor '" + name_ + "' is out of range");
    }
    dequantize(type_, data_.subspan(row * rowBytes_, rowBytes_), output);
}

void GgmlTensor::dequantizeRows(std::size_t first, std::size_t count, std::span<float> output,
                                InstructionSet instructions) const
{
    if (first > rowCount() || count > rowCount() - first || output.size() != count * rowLength()) {
        throw std::out_of_range("Rows " + std::to_string(first) + "+" + std::to_string(count) + " of tensor '" + name_
                                + "' are out of range");
    }
    dequantize(type_, data_.subspan(first * rowBytes_, count * rowBytes_), output, instructions);
}

Matrix GgmlTensor::toMatrix() const
{
    Matrix matrix(rowCount(), rowLength());
    widenInto(matrix);
    return matrix;
}

void GgmlTensor::widenInto(MatrixView matrix) const
{
    if (matrix.rows() != rowCount() || matrix.columns() != rowLength()) {
        throw std::invalid_argument("Tensor '" + name_ + "' does not fit the matrix it is widened into");
    }
    const std::size_t rows = matrix.rows();
    const InstructionSet instructions = bestInstructionSet();
    shareOutOnNumericTeam(rows >= 64, rows, [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            dequantize(type_, data_.subspan(row * rowBytes_, rowBytes_), matrix.row(row), instructions);
        }
    });
}

} // namespace Speech
