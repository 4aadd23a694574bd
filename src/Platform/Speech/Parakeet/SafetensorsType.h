#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Speech {

// The element types a safetensors file may hold that the Parakeet engine reads: the published
// models' floats, and the 8-bit integers of our own converted encoder.
enum class SafetensorsType { f32, f16, bf16, i8 };

// The dtype text of a safetensors header ("F32", "F16", "BF16", "I8"); nothing for any other.
std::optional<SafetensorsType> safetensorsTypeFromRaw(std::string_view raw);
std::string_view toRaw(SafetensorsType type);
std::size_t safetensorsElementBytes(SafetensorsType type);

} // namespace Speech
