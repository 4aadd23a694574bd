#include "Platform/Speech/WhisperModelFile.h"

#include "Platform/Speech/SpeechModelError.h"
#include "Platform/Speech/WhisperTensorLayout.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Speech {

namespace {

std::string describeShape(const std::vector<std::size_t>& shape)
{
    std::string text = "[";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(shape[i]);
    }
    return text + "]";
}

bool isQuantised(GgmlType type)
{
    return type != GgmlType::f32 && type != GgmlType::f16;
}

// Quantised blocks of an earlier layout would decode as noise.
void checkQuantisationVersion(const WhisperHyperParameters& hyperParameters, const GgmlTensorMap& tensors)
{
    if (hyperParameters.quantisationVersion() == WhisperHyperParameters::supportedQuantisationVersion) {
        return;
    }
    const bool hasQuantisedTensor =
        std::any_of(tensors.begin(), tensors.end(), [](const auto& entry) { return isQuantised(entry.second.type()); });
    if (hyperParameters.isQuantised() || hasQuantisedTensor) {
        throw SpeechModelError(SpeechModelError::Case::oldQuantisationVersion,
                               "The speech model file was quantised with an old ggml version ("
                                   + std::to_string(hyperParameters.quantisationVersion())
                                   + ") that is no longer supported; download the model again.");
    }
}

void checkAgainstLayout(const WhisperHyperParameters& hyperParameters, const GgmlTensorMap& tensors)
{
    const WhisperTensorLayout layout(hyperParameters);
    for (const auto& [name, tensor] : tensors) {
        const std::vector<std::size_t>* expected = layout.expectedShape(name);
        if (expected == nullptr) {
            throw SpeechModelError(SpeechModelError::Case::unknownTensor,
                                   "The speech model file contains a tensor that is not part of a Whisper model: '"
                                       + name + "'.");
        }
        if (tensor.shape() != *expected) {
            throw SpeechModelError(SpeechModelError::Case::wrongShape,
                                   "The speech model file has tensor '" + name + "' with shape "
                                       + describeShape(tensor.shape()) + " where " + describeShape(*expected)
                                       + " is needed.");
        }
    }
    for (const auto& [name, shape] : layout.shapes()) {
        if (!tensors.contains(name)) {
            throw SpeechModelError(SpeechModelError::Case::missingTensor,
                                   "The speech model file lacks the tensor '" + name + "'.");
        }
    }
}

} // namespace

WhisperModelFile WhisperModelFile::open(const std::filesystem::path& path)
{
    MappedFile file(path);
    ByteReader reader(file.bytes());
    WhisperFileHeader header = WhisperFileHeader::read(reader);
    GgmlTensorMap tensors = readGgmlTensors(reader);
    checkQuantisationVersion(header.hyperParameters, tensors);
    checkAgainstLayout(header.hyperParameters, tensors);
    return WhisperModelFile(std::move(file), std::move(header), std::move(tensors));
}

WhisperModelFile::WhisperModelFile(MappedFile file, WhisperFileHeader header, GgmlTensorMap tensors)
    : file_(std::move(file))
    , header_(std::move(header))
    , tensors_(std::move(tensors))
{
}

const GgmlTensor& WhisperModelFile::tensor(std::string_view name) const
{
    const auto found = tensors_.find(name);
    if (found == tensors_.end()) {
        throw std::out_of_range("No tensor named '" + std::string(name) + "'");
    }
    return found->second;
}

} // namespace Speech
