#pragma once

#include "Services/Learning/RecognitionPiece.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// What lies between the speech engines and learning: the words an engine was unsure of, and the
// prompt that carries learned terms into the decoder. Pure functions; the engines call them from
// their recognition threads.
namespace RecognitionConfidence {

// The most words `uncertainWords` returns.
inline constexpr qsizetype uncertainWordLimit = 40;

// The keys of the words with a piece below the threshold (strictly), in the order found, each
// once, at most `uncertainWordLimit`; words without a letter never count. A word runs from a
// piece that starts one up to the next such piece; pieces before the first start form a word of
// their own.
QSet<QString> uncertainWords(const std::vector<RecognitionPiece>& pieces, double threshold);

// One piece per Parakeet token (its text and confidence), in order: the word-start mark "▁" is
// removed from the text and marks, like a leading space, the start of a word; the confidence is
// limited to 0 to 1.
std::vector<RecognitionPiece> parakeetPieces(const std::vector<std::pair<QString, float>>& tokens);

// The trimmed, non-empty terms joined by ", " and ended with "."; nothing when no term is left.
// Terms are neither de-duplicated nor limited.
std::optional<QString> vocabularyPrompt(const QStringList& terms);

}
