#pragma once

#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/Parakeet/SafetensorsTensor.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Speech {

using SafetensorsTensorMap = std::map<std::string, SafetensorsTensor, std::less<>>;

// A safetensors file (u64 header length, a JSON header naming each tensor's dtype, shape and data
// offsets, then the data), memory-mapped; the header is checked throughout before any tensor is
// handed out: known dtypes, shapes whose byte size matches the offsets, data inside the file.
class SafetensorsFile {
public:
    // Throws SpeechModelError (fileMissing, fileUnreadable, truncated, malformedTensor,
    // unsupportedTensorType) naming the file and the first problem found.
    static SafetensorsFile open(const std::filesystem::path& path);

    const SafetensorsTensorMap& tensors() const { return tensors_; }
    // Nothing when the file has no tensor of that name.
    const SafetensorsTensor* find(std::string_view name) const;
    // The header's "__metadata__" entries, text to text.
    const std::map<std::string, std::string, std::less<>>& metadata() const { return metadata_; }
    std::size_t byteCount() const { return file_.bytes().size(); }

private:
    SafetensorsFile(MappedFile file, SafetensorsTensorMap tensors,
                    std::map<std::string, std::string, std::less<>> metadata);

    MappedFile file_;
    SafetensorsTensorMap tensors_;
    std::map<std::string, std::string, std::less<>> metadata_;
};

} // namespace Speech
