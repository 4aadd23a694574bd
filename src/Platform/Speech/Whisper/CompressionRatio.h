#pragma once

#include <string_view>

namespace Speech {

// Bytes of the text over bytes of its zlib compression: repetitive text, a sign of a decoder
// caught in a loop, compresses well and scores high. Empty text scores 0.
double compressionRatio(std::string_view text);

} // namespace Speech
