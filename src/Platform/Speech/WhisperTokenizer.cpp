#include "Platform/Speech/WhisperTokenizer.h"

#include "Platform/Speech/Gpt2PreTokenizer.h"
#include "Platform/Speech/SpeechModelError.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace Speech {

namespace {

constexpr std::size_t byteTokenCount = 256;
constexpr std::string_view replacementCharacter = "\xef\xbf\xbd";

// Ranks 0–255 are the single bytes in GPT-2's order: the printable ones ('!'–'~', '¡'–'¬',
// '®'–'ÿ'), then the rest in byte order.
std::array<unsigned char, byteTokenCount> byteTokenOrder()
{
    std::array<unsigned char, byteTokenCount> order {};
    std::size_t rank = 0;
    const auto printable = [](int byte) {
        return (byte >= '!' && byte <= '~') || (byte >= 0xa1 && byte <= 0xac) || (byte >= 0xae && byte <= 0xff);
    };
    for (int byte = 0; byte < 256; ++byte) {
        if (printable(byte)) {
            order[rank++] = static_cast<unsigned char>(byte);
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        if (!printable(byte)) {
            order[rank++] = static_cast<unsigned char>(byte);
        }
    }
    return order;
}

[[noreturn]] void refuse(const std::string& problem)
{
    throw SpeechModelError(SpeechModelError::Case::badVocabulary, "The speech model's vocabulary " + problem);
}

// Some converted files store the bytes that are not UTF-8 on their own as U+FFFD. The single
// bytes sit at fixed ranks, so those entries can be put back; the rest must already agree.
void restoreByteTokens(std::vector<std::string>& tokens)
{
    const std::array<unsigned char, byteTokenCount> order = byteTokenOrder();
    for (std::size_t rank = 0; rank < byteTokenCount; ++rank) {
        const std::string byte(1, static_cast<char>(order[rank]));
        if (tokens[rank] == byte) {
            continue;
        }
        if (order[rank] < 0x80 || tokens[rank] != replacementCharacter) {
            refuse("does not start with the 256 single bytes in GPT-2's order (token " + std::to_string(rank) + ").");
        }
        tokens[rank] = byte;
    }
}

WhisperSpecialTokens specialTokensFor(int vocabularySize)
{
    const std::optional<WhisperSpecialTokens> tokens = WhisperSpecialTokens::forVocabularySize(vocabularySize);
    if (!tokens) {
        refuse("has an unsupported size of " + std::to_string(vocabularySize) + " tokens.");
    }
    return *tokens;
}

// Entries from the end-of-text id on are special tokens, stored by some files as text; they
// must never come out of a merge.
std::vector<std::string> textTokens(std::vector<std::string> storedTokens, const WhisperSpecialTokens& special)
{
    if (storedTokens.size() < byteTokenCount) {
        refuse("has only " + std::to_string(storedTokens.size()) + " tokens.");
    }
    storedTokens.resize(std::min(storedTokens.size(), static_cast<std::size_t>(special.endOfText)));
    restoreByteTokens(storedTokens);
    return storedTokens;
}

} // namespace

WhisperTokenizer::WhisperTokenizer(std::vector<std::string> storedTokens, int vocabularySize)
    : specialTokens_(specialTokensFor(vocabularySize))
    , encoder_(textTokens(std::move(storedTokens), specialTokens_))
{
}

std::vector<int> WhisperTokenizer::encode(std::string_view text) const
{
    std::vector<int> ids;
    for (const std::string_view piece : gpt2PreTokenize(text)) {
        encoder_.encode(piece, ids);
    }
    return ids;
}

std::string_view WhisperTokenizer::tokenBytes(int id) const
{
    if (id < 0 || id >= specialTokens_.vocabularySize) {
        throw std::out_of_range("Token id " + std::to_string(id) + " is outside the vocabulary");
    }
    return static_cast<std::size_t>(id) < encoder_.tokenCount() ? encoder_.token(static_cast<std::size_t>(id))
                                                                : std::string_view();
}

std::string WhisperTokenizer::decode(std::span<const int> ids) const
{
    std::string text;
    for (const int id : ids) {
        text += tokenBytes(id);
    }
    return text;
}

} // namespace Speech
