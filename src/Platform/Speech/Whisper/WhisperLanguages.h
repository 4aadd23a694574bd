#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Speech {

// The languages of multilingual Whisper models, in the order of their language tokens: the
// token of the language at index i is the first language token + i. Models with 99 languages
// know the first 99, the large-v3 family all 100.
namespace WhisperLanguages {

inline constexpr int count = 100;

// The index of a language code, or nothing for a code Whisper does not know. Whisper knows
// Norwegian as "no" (and Nynorsk as "nn"), so Bokmål's "nb" finds "no".
std::optional<int> indexOf(std::string_view code);

std::string codeAt(int index);

} // namespace WhisperLanguages

} // namespace Speech
