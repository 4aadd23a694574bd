#pragma once

#include <QString>

// Orders of text by Unicode scalar values. QString's own order compares UTF-16 units, which puts
// characters above U+FFFF before U+E000 to U+FFFF. Any thread.
namespace CodePointOrder {

// Code point by code point, as the texts are.
bool precedes(const QString& left, const QString& right);
// Code point by code point after composing both texts, so canonically equivalent spellings sort
// together and capitals come before small letters.
bool precedesCanonically(const QString& left, const QString& right);

}
