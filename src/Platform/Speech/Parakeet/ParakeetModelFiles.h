#pragma once

#include "Platform/Speech/Parakeet/ParakeetEncoderPrecision.h"

#include <filesystem>
#include <string_view>

namespace Speech {

// The files of one Parakeet model version in its folder: the two downloaded ones, and the 8-bit
// encoder our conversion adds beside them.
namespace ParakeetModelFiles {

inline constexpr std::string_view configuration = "config.json";
inline constexpr std::string_view weights = "model.safetensors";
inline constexpr std::string_view int8Encoder = "encoder-int8.safetensors";

// The int8 file's metadata: its format, and the byte size of the weights file it was made from,
// so a copy left from an earlier download is not taken for the current one.
inline constexpr std::string_view int8FormatKey = "format";
inline constexpr std::string_view int8FormatValue = "parakeet-encoder-int8-per-row";
inline constexpr std::string_view int8SourceBytesKey = "source_bytes";
inline constexpr std::string_view int8ScaleSuffix = ".scales";

// Whether the folder holds the model's files for that precision. A cheap check of presence and of
// the int8 file's header, not of every tensor; loading checks the rest.
bool exist(const std::filesystem::path& folder, ParakeetEncoderPrecision precision);

} // namespace ParakeetModelFiles

} // namespace Speech
