#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Lengths of user text in the unit each rule names. Lengths a person would judge count
// characters as the user sees them (extended grapheme clusters), never bytes.
namespace TextMetrics {

qsizetype graphemeCount(const QString& text);
qsizetype unicodeScalarCount(const QString& text);
qsizetype utf8Length(const QString& text);

// The UTF-16 positions where user-visible characters end, in order; the last is the text's size.
std::vector<qsizetype> graphemeEnds(const QString& text);
// The text cut into the characters a user sees, in order.
QStringList graphemes(const QString& text);
// The first or last `count` user-visible characters (all of the text when it is shorter; none for
// a count of 0 or less).
QString firstGraphemes(const QString& text, qsizetype count);
QString lastGraphemes(const QString& text, qsizetype count);

// The words of a text as the statistics count them: pieces between runs of white space and line
// breaks (space separators, tab to carriage return, U+0085, U+2028, U+2029). Punctuation does
// not separate, so a hyphenated word is one word and a lone comma is a word of its own.
qsizetype wordCount(const QString& text);

}
