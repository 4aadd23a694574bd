#pragma once

#include <QString>

// Lengths of user text in the unit each rule names. Lengths a person would judge count
// characters as the user sees them (extended grapheme clusters), never bytes.
namespace TextMetrics {

qsizetype graphemeCount(const QString& text);
qsizetype unicodeScalarCount(const QString& text);
qsizetype utf8Length(const QString& text);

}
