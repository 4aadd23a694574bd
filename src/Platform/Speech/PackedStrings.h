#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Speech {

// Byte strings laid end to end in one buffer. A vocabulary of tens of thousands of short tokens
// held as separate strings costs several times its bytes in allocations, and stays in memory for
// as long as a model is loaded.
class PackedStrings {
public:
    explicit PackedStrings(const std::vector<std::string>& strings);

    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const;

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};

} // namespace Speech
