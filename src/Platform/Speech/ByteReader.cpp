#include "Platform/Speech/ByteReader.h"

#include "Platform/Speech/SpeechModelError.h"

#include <string>

namespace Speech {

std::span<const std::byte> ByteReader::readBytes(std::size_t count, std::string_view field)
{
    if (count > remaining()) {
        throw SpeechModelError(SpeechModelError::Case::truncated,
                               "The speech model file is truncated: " + std::string(field) + " needs "
                                   + std::to_string(count) + " bytes but only " + std::to_string(remaining())
                                   + " remain.");
    }
    const std::span<const std::byte> result = bytes_.subspan(offset_, count);
    offset_ += count;
    return result;
}

std::uint32_t ByteReader::readUInt32(std::string_view field)
{
    const std::span<const std::byte> bytes = readBytes(4, field);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

std::int32_t ByteReader::readInt32(std::string_view field)
{
    return static_cast<std::int32_t>(readUInt32(field));
}

} // namespace Speech
