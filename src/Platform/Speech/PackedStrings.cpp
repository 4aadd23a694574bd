#include "Platform/Speech/PackedStrings.h"

#include <limits>
#include <stdexcept>

namespace Speech {

PackedStrings::PackedStrings(const std::vector<std::string>& strings)
{
    std::size_t total = 0;
    for (const std::string& string : strings) {
        total += string.size();
    }
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("Too many bytes to pack");
    }
    bytes_.reserve(total);
    ends_.reserve(strings.size());
    for (const std::string& string : strings) {
        bytes_ += string;
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    }
}

std::string_view PackedStrings::operator[](std::size_t index) const
{
    const std::uint32_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(start, ends_[index] - start);
}

} // namespace Speech
