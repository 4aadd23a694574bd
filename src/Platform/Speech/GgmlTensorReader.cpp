#include "Platform/Speech/GgmlTensorReader.h"

#include "Platform/Speech/Dequantize.h"
#include "Platform/Speech/SpeechModelError.h"

#include <algorithm>
#include <vector>

namespace Speech {

namespace {

constexpr std::int32_t mostDimensions = 4;
// Whisper's longest tensor name is 45 bytes.
constexpr std::int32_t longestName = 256;

[[noreturn]] void refuse(SpeechModelError::Case errorCase, const std::string& problem)
{
    throw SpeechModelError(errorCase, "The speech model file is malformed: " + problem);
}

bool isPlainName(std::span<const std::byte> name)
{
    return std::all_of(name.begin(), name.end(), [](std::byte character) {
        const auto value = static_cast<unsigned char>(character);
        return value > 0x20 && value < 0x7f;
    });
}

struct TensorRecordHeader {
    std::int32_t dimensionCount;
    std::int32_t nameLength;
    std::int32_t rawType;
};

TensorRecordHeader readRecordHeader(ByteReader& reader, std::size_t index)
{
    const std::string label = "tensor #" + std::to_string(index);
    TensorRecordHeader header {};
    header.dimensionCount = reader.readInt32(label + "'s dimension count");
    header.nameLength = reader.readInt32(label + "'s name length");
    header.rawType = reader.readInt32(label + "'s type");
    if (header.dimensionCount > mostDimensions) {
        refuse(SpeechModelError::Case::tooManyDimensions,
               label + " has " + std::to_string(header.dimensionCount) + " dimensions; at most 4 are allowed.");
    }
    if (header.dimensionCount < 1) {
        refuse(SpeechModelError::Case::malformedTensor,
               label + " has " + std::to_string(header.dimensionCount) + " dimensions.");
    }
    if (header.nameLength < 1 || header.nameLength > longestName) {
        refuse(SpeechModelError::Case::malformedTensor,
               label + " has a name " + std::to_string(header.nameLength) + " bytes long.");
    }
    return header;
}

// ggml lists dimensions innermost first; the result is outermost first.
std::vector<std::size_t> readShape(ByteReader& reader, std::size_t index, std::int32_t dimensionCount)
{
    std::vector<std::size_t> shape(static_cast<std::size_t>(dimensionCount));
    for (auto dimension = shape.rbegin(); dimension != shape.rend(); ++dimension) {
        const std::int32_t length = reader.readInt32("tensor #" + std::to_string(index) + "'s dimensions");
        if (length < 1) {
            refuse(SpeechModelError::Case::malformedTensor,
                   "tensor #" + std::to_string(index) + " has a dimension of length " + std::to_string(length) + ".");
        }
        *dimension = static_cast<std::size_t>(length);
    }
    return shape;
}

// The bytes the tensor's data takes, or nothing when that would not fit in memory at all.
std::size_t dataBytes(const std::string& name, GgmlType type, const std::vector<std::size_t>& shape)
{
    if (shape.back() % ggmlBlockLength(type) != 0) {
        refuse(SpeechModelError::Case::malformedTensor,
               "tensor '" + name + "' has rows of " + std::to_string(shape.back())
                   + " values, which do not divide into " + std::string(ggmlTypeName(type)) + " blocks.");
    }
    std::size_t count = 1;
    for (std::size_t length : shape) {
        if (__builtin_mul_overflow(count, length, &count)) {
            refuse(SpeechModelError::Case::malformedTensor, "tensor '" + name + "' is impossibly large.");
        }
    }
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count / ggmlBlockLength(type), ggmlBlockBytes(type), &bytes)) {
        refuse(SpeechModelError::Case::malformedTensor, "tensor '" + name + "' is impossibly large.");
    }
    return bytes;
}

} // namespace

GgmlTensorMap readGgmlTensors(ByteReader& reader)
{
    GgmlTensorMap tensors;
    for (std::size_t index = 0; !reader.atEnd(); ++index) {
        const TensorRecordHeader header = readRecordHeader(reader, index);
        std::vector<std::size_t> shape = readShape(reader, index, header.dimensionCount);
        const std::span<const std::byte> nameBytes = reader.readBytes(static_cast<std::size_t>(header.nameLength),
                                                                      "tensor #" + std::to_string(index) + "'s name");
        if (!isPlainName(nameBytes)) {
            refuse(SpeechModelError::Case::malformedTensor,
                   "tensor #" + std::to_string(index) + " has a name that is not plain text.");
        }
        std::string name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
        const std::optional<GgmlType> type = ggmlTypeFromRaw(header.rawType);
        if (!type) {
            refuse(SpeechModelError::Case::unsupportedTensorType,
                   "tensor '" + name + "' uses type " + std::to_string(header.rawType) + ", which is not supported.");
        }
        const std::span<const std::byte> data =
            reader.readBytes(dataBytes(name, *type, shape), "tensor '" + name + "'");
        if (tensors.contains(name)) {
            refuse(SpeechModelError::Case::duplicateTensor, "tensor '" + name + "' appears twice.");
        }
        tensors.emplace(name, GgmlTensor(name, *type, std::move(shape), data));
    }
    return tensors;
}

} // namespace Speech
