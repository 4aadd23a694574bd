#include "Platform/Speech/Gpt2PreTokenizer.h"

#include <climits>
#include <stdexcept>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Speech {

namespace {

enum class CharacterClass { letter, number, space, other };

struct Character {
    std::size_t offset; // of its first byte in the text
    UChar32 codePoint; // negative for a byte that is not valid UTF-8
    CharacterClass kind;
};

CharacterClass classify(UChar32 codePoint)
{
    if (codePoint < 0) {
        return CharacterClass::other;
    }
    const auto category = static_cast<std::uint32_t>(U_GET_GC_MASK(codePoint));
    if ((category & U_GC_L_MASK) != 0) {
        return CharacterClass::letter;
    }
    if ((category & U_GC_N_MASK) != 0) {
        return CharacterClass::number;
    }
    return u_isUWhiteSpace(codePoint) ? CharacterClass::space : CharacterClass::other;
}

std::vector<Character> decode(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("Text too long to tokenize");
    }
    std::vector<Character> characters;
    characters.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        characters.push_back({static_cast<std::size_t>(start), codePoint, classify(codePoint)});
    }
    return characters;
}

class Scanner {
public:
    explicit Scanner(std::string_view text)
        : text_(text)
        , characters_(decode(text))
    {
    }

    std::vector<std::string_view> pieces()
    {
        std::vector<std::string_view> result;
        std::size_t position = 0;
        while (position < characters_.size()) {
            const std::size_t end = pieceEnd(position);
            result.push_back(text_.substr(offset(position), offset(end) - offset(position)));
            position = end;
        }
        return result;
    }

private:
    std::size_t offset(std::size_t position) const
    {
        return position < characters_.size() ? characters_[position].offset : text_.size();
    }

    bool is(std::size_t position, UChar32 codePoint) const
    {
        return position < characters_.size() && characters_[position].codePoint == codePoint;
    }

    bool isClass(std::size_t position, CharacterClass kind) const
    {
        return position < characters_.size() && characters_[position].kind == kind;
    }

    std::size_t runEnd(std::size_t position, CharacterClass kind) const
    {
        while (isClass(position, kind)) {
            ++position;
        }
        return position;
    }

    // The alternatives in the pattern's order; the first that matches wins.
    std::size_t pieceEnd(std::size_t position) const
    {
        if (const std::size_t contraction = contractionLength(position); contraction > 0) {
            return position + contraction;
        }
        for (const CharacterClass kind : {CharacterClass::letter, CharacterClass::number, CharacterClass::other}) {
            if (isClass(position, kind)) {
                return runEnd(position, kind);
            }
            if (is(position, ' ') && isClass(position + 1, kind)) {
                return runEnd(position + 1, kind);
            }
        }
        // Whitespace: a run that goes on to more text leaves its last character to start the
        // next piece (\s+(?!\S)), unless it is that one character alone (\s+).
        const std::size_t end = runEnd(position, CharacterClass::space);
        if (end < characters_.size() && end - position > 1) {
            return end - 1;
        }
        return end;
    }

    std::size_t contractionLength(std::size_t position) const
    {
        if (!is(position, '\'')) {
            return 0;
        }
        if (is(position + 1, 's') || is(position + 1, 't') || is(position + 1, 'm') || is(position + 1, 'd')) {
            return 2;
        }
        if ((is(position + 1, 'r') && is(position + 2, 'e')) || (is(position + 1, 'v') && is(position + 2, 'e'))
            || (is(position + 1, 'l') && is(position + 2, 'l'))) {
            return 3;
        }
        return 0;
    }

    std::string_view text_;
    std::vector<Character> characters_;
};

} // namespace

std::vector<std::string_view> gpt2PreTokenize(std::string_view text)
{
    return Scanner(text).pieces();
}

} // namespace Speech
