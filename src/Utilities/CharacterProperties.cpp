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

// Whether the character has the case of `property`, or is cased and left as it is by the
// mapping to that case.
bool hasCase(const QString& character, UProperty property, QString (QString::*mapped)() const&)
{
    if (character.isEmpty()) {
        return false;
    }
    const bool single = isSingleCodePoint(character);
    const auto first = static_cast<UChar32>(firstCodePoint(character));
    if (single && u_hasBinaryProperty(first, property)) {
        return true;
    }
    if ((character.*mapped)() != character) {
        return false;
    }
    return (single && u_hasBinaryProperty(first, UCHAR_CASED)) || character.toLower() != character
        || character.toUpper() != character;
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
    return hasCase(character, UCHAR_UPPERCASE, &QString::toUpper);
}

bool isLowercase(const QString& character)
{
    return hasCase(character, UCHAR_LOWERCASE, &QString::toLower);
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
