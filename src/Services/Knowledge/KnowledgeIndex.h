#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The index that selects knowledge notes for a request. Its folding and word splitting are shared
// by knowledge and style learning alike, so every key and word they compare is made the same way.
class KnowledgeIndex {
public:
    // The text for comparison: letter case folded (full Unicode case folding, no locale rules),
    // full-width and half-width forms mapped to their normal forms and non-spacing marks removed,
    // then trimmed of white space and line breaks. " Ärlig ÅPEN " gives "arlig apen"; letters
    // that are not a base letter with a mark stay (ø, æ), and ß gives "ss". Folded text becomes
    // stored keys, so this must never change. Any thread.
    static QString fold(const QString& text);

    // The index words of the text, in order and with repeats: the folded text split into runs of
    // letters (with their marks) and digits of any script, keeping the runs of 3 or more
    // user-visible characters that are not ignored words. Any thread.
    static QStringList words(const QString& text);

    // Words that never count as index words: common English and Norwegian words, and words
    // about writing itself. Built on first use, safely from any thread.
    static const QSet<QString>& ignoredWords();
};
