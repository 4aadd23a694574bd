#include "Platform/Speech/Parakeet/ParakeetWeights.h"

#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/SpeechModelError.h"

namespace Speech {

namespace {

using Case = SpeechModelError::Case;

std::string describeShape(const std::vector<std::size_t>& shape)
{
    std::string text = "[";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(shape[i]);
    }
    return text + "]";
}

void expectTensor(const SafetensorsFile& file, const std::string& name, SafetensorsType type,
                  const std::vector<std::size_t>& shape, const std::string& fileName)
{
    const SafetensorsTensor* tensor = file.find(name);
    if (tensor == nullptr) {
        throw SpeechModelError(Case::missingTensor,
                               "The speech model file " + fileName + " lacks the tensor '" + name + "'.");
    }
    if (tensor->type != type || tensor->shape != shape) {
        throw SpeechModelError(Case::wrongShape,
                               "The speech model file " + fileName + " has tensor '" + name + "' as "
                                   + std::string(toRaw(tensor->type)) + " " + describeShape(tensor->shape) + " where "
                                   + std::string(toRaw(type)) + " " + describeShape(shape) + " is needed.");
    }
}

// The converted encoder must match this model's layout and come from this weights file.
void checkInt8Encoder(const SafetensorsFile& int8, const SafetensorsFile& model, const ParakeetTensorLayout& layout)
{
    const std::string fileName(ParakeetModelFiles::int8Encoder);
    const auto source = int8.metadata().find(ParakeetModelFiles::int8SourceBytesKey);
    const auto format = int8.metadata().find(ParakeetModelFiles::int8FormatKey);
    if (format == int8.metadata().end() || format->second != ParakeetModelFiles::int8FormatValue
        || source == int8.metadata().end() || source->second != std::to_string(model.byteCount())) {
        throw SpeechModelError(Case::fileUnreadable,
                               "The speech model file " + fileName
                                   + " was not converted from this model's weights; convert it again.");
    }
    for (const std::string& name : layout.encoderMatrixNames()) {
        const std::vector<std::size_t>& shape = *layout.expectedShape(name);
        const std::size_t rows = shape.front();
        expectTensor(int8, name, SafetensorsType::i8, {rows, model.find(name)->elementCount() / rows}, fileName);
        expectTensor(int8, name + std::string(ParakeetModelFiles::int8ScaleSuffix), SafetensorsType::f32, {rows},
                     fileName);
    }
}

} // namespace

ParakeetWeights::ParakeetWeights(const ParakeetConfig& config, const std::filesystem::path& folder,
                                 ParakeetEncoderPrecision precision)
    : model_(SafetensorsFile::open(folder / ParakeetModelFiles::weights))
{
    const ParakeetTensorLayout layout(config);
    checkAgainstLayout(model_, layout);
    if (precision == ParakeetEncoderPrecision::int8) {
        int8Encoder_.emplace(SafetensorsFile::open(folder / ParakeetModelFiles::int8Encoder));
        checkInt8Encoder(*int8Encoder_, model_, layout);
    }
}

void ParakeetWeights::checkAgainstLayout(const SafetensorsFile& file, const ParakeetTensorLayout& layout)
{
    for (const auto& [name, tensor] : file.tensors()) {
        if (ParakeetTensorLayout::isIgnored(name)) {
            continue;
        }
        const std::vector<std::size_t>* expected = layout.expectedShape(name);
        if (expected == nullptr) {
            throw SpeechModelError(Case::unknownTensor,
                                   "The speech model file contains a tensor that is not part of this Parakeet model: '"
                                       + name + "'.");
        }
        if (tensor.shape != *expected) {
            throw SpeechModelError(Case::wrongShape,
                                   "The speech model file has tensor '" + name + "' with shape "
                                       + describeShape(tensor.shape) + " where " + describeShape(*expected)
                                       + " is needed.");
        }
        if (tensor.type == SafetensorsType::i8) {
            throw SpeechModelError(Case::unsupportedTensorType,
                                   "The speech model file stores tensor '" + name
                                       + "' as 8-bit integers without scales.");
        }
    }
    for (const auto& [name, shape] : layout.shapes()) {
        if (file.find(name) == nullptr) {
            throw SpeechModelError(Case::missingTensor, "The speech model file lacks the tensor '" + name + "'.");
        }
    }
}

const SafetensorsTensor& ParakeetWeights::tensor(std::string_view name) const
{
    const SafetensorsTensor* found = model_.find(name);
    if (found == nullptr) {
        throw SpeechModelError(Case::missingTensor,
                               "The speech model file lacks the tensor '" + std::string(name) + "'.");
    }
    return *found;
}

StoredMatrix ParakeetWeights::encoderMatrix(std::string_view name) const
{
    if (!int8Encoder_) {
        return matrix(name);
    }
    const SafetensorsTensor* values = int8Encoder_->find(name);
    const SafetensorsTensor* scales =
        int8Encoder_->find(std::string(name) + std::string(ParakeetModelFiles::int8ScaleSuffix));
    if (values == nullptr || scales == nullptr) {
        throw SpeechModelError(Case::missingTensor,
                               "The speech model file " + std::string(ParakeetModelFiles::int8Encoder)
                                   + " lacks the tensor '" + std::string(name) + "'.");
    }
    return StoredMatrix(*values, scales);
}

} // namespace Speech
