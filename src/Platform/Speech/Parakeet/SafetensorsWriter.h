#pragma once

#include "Platform/Speech/Parakeet/SafetensorsType.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Speech {

struct SafetensorsEntry {
    std::string name;
    SafetensorsType type;
    std::vector<std::size_t> shape;
};

// Writes a safetensors file: the header first, then each entry's data in the order given, asked
// of `fill` one tensor at a time so a large model never has to be held in memory whole. `fill`
// must leave exactly the entry's byte count in its buffer. The file appears under its name only
// once complete (written beside it, then renamed). Throws std::runtime_error on a write failure.
void writeSafetensors(const std::filesystem::path& path, const std::vector<SafetensorsEntry>& entries,
                      const std::map<std::string, std::string>& metadata,
                      const std::function<void(const SafetensorsEntry&, std::vector<std::byte>&)>& fill);

} // namespace Speech
