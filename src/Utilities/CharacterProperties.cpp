#include "Utilities/CharacterProperties.h"

#include <unicode/uchar.h>

namespace CharacterProperties {

namespace {

char32_t firstCodePoint(const QString& character)
{
    if (character.isEmpty()) {
        return 0;
    }
    const char16_t unit = character.at(0).unicode();
    if (QChar::isHighSurrogate(unit) && character.size() > 1 && character.at(1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, character.at(1).unicode());
    }
    return unit;
}

bool isSingleCodePoint(const QString& character)
{
    return character.size() == 1 || (character.size() == 2 && character.at(0).isHighSurrogate());
}

}

bool isLetter(const QString& character)
{
    return !character.isEmpty() && u_isUAlphabetic(static_cast<UChar32>(firstCodePoint(character)));
}

bool isNumber(const QString& character)
{
    return !character.isEmpty() && isNumeric(firstCodePoint(character));
}

bool isUppercase(const QString& character)
{
    if (character.isEmpty()) {
        return false;
    }
    const bool single = isSingleCodePoint(character);
    const auto first = static_cast<UChar32>(firstCodePoint(character));
    if (single && u_isUUppercase(first)) {
        return true;
    }
    if (character.toUpper() != character) {
        return false;
    }
    const bool cased = (single && u_hasBinaryProperty(first, UCHAR_CASED)) || character.toLower() != character;
    return cased;
}

bool isLineBreak(QChar unit)
{
    const char16_t value = unit.unicode();
    return (value >= u'\n' && value <= u'\r') || value == 0x0085 || value == 0x2028 || value == 0x2029;
}

bool isNumeric(char32_t codePoint)
{
    return u_getIntPropertyValue(static_cast<UChar32>(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}
