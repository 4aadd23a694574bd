#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Speech {

// The word-start mark of SentencePiece vocabularies, U+2581 "▁".
inline constexpr std::string_view sentencePieceWordStart = "\u2581";

// The text of a sequence of pieces: joined, every "▁" turned into a space, and the space the
// first word starts with dropped (the text is passed on as it is, so it would be pasted).
std::string sentencePieceText(std::span<const std::string> pieces);

} // namespace Speech
