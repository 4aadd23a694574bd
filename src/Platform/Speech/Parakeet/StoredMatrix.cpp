#include "Platform/Speech/Parakeet/StoredMatrix.h"

#include "Platform/Speech/NumericCrew.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace Speech {

StoredMatrix::StoredMatrix(const SafetensorsTensor& values, const SafetensorsTensor* rowScales)
    : values_(&values)
    , rowScales_(rowScales)
    , rows_(values.shape.empty() ? 1 : values.shape.front())
    , columns_(rows_ == 0 ? 0 : values.elementCount() / rows_)
{
    if ((values.type == SafetensorsType::i8) != (rowScales != nullptr)) {
        throw std::invalid_argument("Tensor '" + values.name + "': 8-bit values need row scales, floats none");
    }
    if (rowScales != nullptr && (rowScales->type != SafetensorsType::f32 || rowScales->elementCount() != rows_)) {
        throw std::invalid_argument("Tensor '" + values.name + "' needs one float32 scale per row");
    }
}

const float* StoredMatrix::inPlaceValues() const
{
    const bool aligned = reinterpret_cast<std::uintptr_t>(values_->data.data()) % alignof(float) == 0;
    return values_->type == SafetensorsType::f32 && aligned ? reinterpret_cast<const float*>(values_->data.data())
                                                            : nullptr;
}

ConstMatrixView StoredMatrix::view(Matrix& scratch) const
{
    if (const float* values = inPlaceValues()) {
        return {values, rows_, columns_};
    }
    // Layers of one encoder widen matrices of a few shapes in turn.
    const MatrixView widened = scratchView(scratch, rows_, columns_);
    shareOutOnNumericTeam(rows_ * columns_ >= (1 << 18), rows_, [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            widenRows(row, 1, widened.row(row));
        }
    });
    return widened;
}

void StoredMatrix::widenRows(std::size_t first, std::size_t count, std::span<float> output) const
{
    if (rowScales_ == nullptr) {
        values_->widen(first * columns_, output.first(count * columns_));
        return;
    }
    const auto* quantised = reinterpret_cast<const std::int8_t*>(values_->data.data());
    const auto* scales = reinterpret_cast<const float*>(rowScales_->data.data());
    for (std::size_t row = first; row < first + count; ++row) {
        float scale;
        std::memcpy(&scale, scales + row, sizeof scale);
        float* target = output.data() + (row - first) * columns_;
        for (std::size_t column = 0; column < columns_; ++column) {
            target[column] = static_cast<float>(quantised[row * columns_ + column]) * scale;
        }
    }
}

ResidentMatrix::ResidentMatrix(const StoredMatrix& stored)
    : inPlace_(stored.inPlaceValues())
    , rows_(stored.rows())
    , columns_(stored.columns())
{
    if (inPlace_ == nullptr) {
        stored.view(widened_);
    }
}

ConstMatrixView ResidentMatrix::view() const
{
    return inPlace_ != nullptr ? ConstMatrixView(inPlace_, rows_, columns_) : widened_.view();
}

} // namespace Speech
