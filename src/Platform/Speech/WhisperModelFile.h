#pragma once

#include "Platform/Speech/GgmlTensorReader.h"
#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/WhisperFileHeader.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace Speech {

// A Whisper model in the ggml file format, memory-mapped and checked throughout: every header
// field, every tensor's name, shape, type and extent. Weights stay encoded in the mapping until a
// layer asks for them.
class WhisperModelFile {
public:
    // Throws SpeechModelError naming the first problem found.
    static WhisperModelFile open(const std::filesystem::path& path);

    const WhisperHyperParameters& hyperParameters() const { return header_.hyperParameters; }
    const Matrix& melFilters() const { return header_.melFilters; }
    // Once: the tokenizer keeps the vocabulary in a smaller form, and a second copy would stay in
    // memory for as long as the model is loaded.
    std::vector<std::string> takeVocabulary() { return std::move(header_.vocabulary); }
    const GgmlTensorMap& tensors() const { return tensors_; }

    // Every name of the model's layout is present once the file has opened.
    const GgmlTensor& tensor(std::string_view name) const;

    // Every weight is read by every window, so all of the file is warmed in the page cache (see
    // MappedFile), and let go of between recognitions.
    void warmPageCache() const { file_.warmPageCache(); }
    void releasePages() const { file_.releasePages(); }

private:
    WhisperModelFile(MappedFile file, WhisperFileHeader header, GgmlTensorMap tensors);

    MappedFile file_;
    WhisperFileHeader header_;
    GgmlTensorMap tensors_;
};

} // namespace Speech
