#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgePurpose.h"
#include "Services/Knowledge/KnowledgeQuery.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <limits>
#include <vector>

// The index that selects knowledge notes for a request: which notes matter for a piece of writing,
// best first. A plain value built whole from a list of notes and never changed; a change of the
// notes means a new index. Copies share nothing mutable, so a selection runs on a copy on any
// thread without locks.
//
//     const KnowledgeIndex index(notes);
//     const auto chosen = index.select(query, KnowledgePurpose::rewriting, 12, 700, 0, true, now);
//
// Its folding and word splitting are shared by knowledge and style learning alike, so every key
// and word they compare is made the same way.
class KnowledgeIndex {
public:
    // Note position → share of the note's best-matched phrase found in a text, in (0, 1].
    using Mentions = QHash<qsizetype, double>;

    // The budget that lets every note through.
    static constexpr qint64 noLimit = std::numeric_limits<qint64>::max();
    // The writing and the nearby text are matched on this many of their last characters.
    static constexpr qsizetype matchedCharacters = 12000;

    KnowledgeIndex() = default;
    explicit KnowledgeIndex(std::vector<KnowledgeEntry> entries);

    // The notes the index was built from, in document order; a note is known by its position here.
    const std::vector<KnowledgeEntry>& entries() const { return entries_; }

    // The notes whose subject or an alias the text names: a phrase of one or two index words
    // when all of them appear, a longer one when at least 65 % of its distinct words do, in any
    // order and also through stems either way. Each phrase word counts once however often it
    // appears.
    Mentions mentions(const QString& text) const;

    // At most `limit` notes for the query and purpose, best first, whose subjects and texts fit
    // `characters` (each note costing its subject, text and 16), followed by up to `recent` of
    // the most recently confirmed notes while room is left. Notes learned from dictation only when
    // `includesDictated`. Returned whole, as stored.
    std::vector<KnowledgeEntry> select(const KnowledgeQuery& query, KnowledgePurpose purpose, qint64 limit,
                                       qint64 characters, qint64 recent, bool includesDictated,
                                       const QDateTime& now) const;

    // Whether `found` of a phrase's `words` distinct index words name it.
    static bool passes(qint64 found, qint64 words);

    // The stems of a folded word: the word without each ending of `endings()` it ends with, in
    // that order, where at least 3 characters remain. "prosjektene" gives "prosjekt" and
    // "prosjekten"; "bas" gives none.
    static QStringList stems(const QString& word);
    // The endings stripped to make stems, Norwegian and English. Made once, safely from any thread.
    static const QStringList& endings();
    // Folded subjects that mean "everywhere". Made once, safely from any thread.
    static const QSet<QString>& universalSubjects();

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

private:
    // Where one index word stands: the note, the phrase (0 the subject, k the k-th alias) and the
    // word's place among the phrase's distinct index words.
    struct Slot {
        qint64 entry = 0;
        qint64 phrase = 0;
        qint64 word = 0;
    };

    // Whether a scoped note holds for the query; `recipientMentions` are the notes the query's
    // recipients mention.
    bool applies(const KnowledgeScope& scope, const KnowledgeQuery& query, const Mentions& recipientMentions) const;

    std::vector<KnowledgeEntry> entries_;
    // Per note, the number of distinct index words of each phrase.
    std::vector<std::vector<qint64>> phraseLengths_;
    // Index word → its places.
    QHash<QString, QList<Slot>> exact_;
    // Stem of an index word → the places of that word.
    QHash<QString, QList<Slot>> stems_;
    // Notes whose subject means "everywhere".
    QSet<qsizetype> universal_;
    // Note identifier → its first position, for person scopes that name a note.
    QHash<QUuid, qsizetype> positions_;
};
