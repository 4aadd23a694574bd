#include "Platform/Speech/Parakeet/SentencePieceText.h"

namespace Speech {

std::string sentencePieceText(std::span<const std::string> pieces)
{
    std::string text;
    for (const std::string& piece : pieces) {
        for (std::size_t position = 0; position < piece.size();) {
            if (piece.compare(position, sentencePieceWordStart.size(), sentencePieceWordStart) == 0) {
                text += ' ';
                position += sentencePieceWordStart.size();
            } else {
                text += piece[position++];
            }
        }
    }
    if (text.starts_with(' ')) {
        text.erase(0, 1);
    }
    return text;
}

} // namespace Speech
