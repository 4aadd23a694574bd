#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Speech {

// Reads little-endian fields from untrusted bytes, front to back. Every read is checked against
// what remains; a short read throws SpeechModelError (truncated) naming the field it wanted.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes)
        : bytes_(bytes)
    {
    }

    std::int32_t readInt32(std::string_view field);
    std::uint32_t readUInt32(std::string_view field);
    std::span<const std::byte> readBytes(std::size_t count, std::string_view field);

    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return remaining() == 0; }

private:
    std::span<const std::byte> bytes_;
    std::size_t offset_ = 0;
};

} // namespace Speech
