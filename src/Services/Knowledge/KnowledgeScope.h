#pragma once

#include <QString>

// Where a knowledge note applies.
struct KnowledgeScope {
    // A person's or place's name taken from the user's writing, made fit to store, show or give
    // to a model: control characters, bidirectional formatting and line breaks become spaces and
    // white space collapses to single spaces. The fallback is returned instead when nothing is
    // left, when more than 40 user-visible characters are, when it looks like an e-mail address,
    // a web address or a long number (`KnowledgeLearning::isSafe`), or when it holds a colon.
    static QString cleaned(const QString& text, const QString& otherwise);

    // C0 and C1 controls, DEL, and the invisible bidirectional marks, embeddings, overrides and
    // isolates, which could make a name read differently from what it holds.
    static bool isUnsafeControl(char32_t scalar);
};
