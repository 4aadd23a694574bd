#pragma once

#include <string_view>
#include <vector>

namespace Speech {

// Splits UTF-8 text the way GPT-2's pattern does, which Whisper's tokenizer shares:
//   's|'t|'re|'ve|'m|'ll|'d| ?\p{L}+| ?\p{N}+| ?[^\s\p{L}\p{N}]+|\s+(?!\S)|\s+
// Byte-pair merges never cross from one piece into the next. The pieces cover the text exactly.
std::vector<std::string_view> gpt2PreTokenize(std::string_view text);

} // namespace Speech
