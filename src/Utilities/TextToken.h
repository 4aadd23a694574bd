#pragma once

#include "Utilities/IndexRange.h"

#include <QString>

// One word of a text: a maximal run of characters that are not white space, punctuation
// included ("Hello," keeps its comma). Made by `TextDiff::tokenize`.
struct TextToken {
    // Exactly as written in the source text.
    QString text;
    // The comparison form: the text without edge punctuation and white space at either end,
    // lower-cased and in canonical composed form; the lower-cased text when trimming leaves
    // nothing ("..." stays "...").
    QString key;
    // The UTF-16 positions the word occupies in its source text.
    IndexRange range;

    // The text without edge characters at either end, case kept; the text itself when that
    // leaves nothing.
    QString bareText() const;

    // Texts compare by canonical equivalence, so a composed and a decomposed "café" are the same.
    friend bool operator==(const TextToken& left, const TextToken& right);
};
