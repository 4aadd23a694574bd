#pragma once

#include <QString>

// Unicode properties of one user-perceived character (an extended grapheme cluster), judged the
// way a reader sees it: a letter with combining marks is still a letter.
namespace CharacterProperties {

// Unicode Alphabetic, judged by the first code point.
bool isLetter(const QString& character);
// Any Unicode numeric type (digits, other number forms), judged by the first code point.
bool isNumber(const QString& character);
// A single code point with the Uppercase property, or a cased character that upper-casing leaves
// unchanged.
bool isUppercase(const QString& character);
// A single code point with the Lowercase property, or a cased character that lower-casing leaves
// unchanged.
bool isLowercase(const QString& character);

// Line feed, vertical tab, form feed, carriage return, next line (U+0085), line separator and
// paragraph separator.
bool isLineBreak(QChar unit);
// Whether the code point has a Unicode numeric type.
bool isNumeric(char32_t codePoint);

}
