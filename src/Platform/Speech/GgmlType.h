#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Speech {

// How a ggml tensor stores its numbers; the raw values are the tensor-type numbers in the file,
// which differ from the file-type numbers in the header.
enum class GgmlType { f32 = 0, f16 = 1, q4_0 = 2, q4_1 = 3, q5_0 = 6, q5_1 = 7, q8_0 = 8 };

std::optional<GgmlType> ggmlTypeFromRaw(std::int32_t raw);
std::int32_t toRaw(GgmlType type);
std::string_view ggmlTypeName(GgmlType type);

// Quantised types store blocks of 32 numbers; f32 and f16 are blocks of one.
std::size_t ggmlBlockLength(GgmlType type);
std::size_t ggmlBlockBytes(GgmlType type);

} // namespace Speech
