#pragma once

#include "Services/Knowledge/KnowledgeConsolidationDecision.h"
#include "Services/Knowledge/KnowledgeConsolidationItem.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeIndex.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <vector>

// Knowledge review's choice of what one consolidation pass looks at: notes whose disagreements are
// due, what kind of disagreement each shows, and notes that look like duplicates of them. Pure
// functions of the notes, the index over them and the time; any thread.
//
//     for (const QUuid& id : KnowledgeConsolidation::noise(notes, now)) { ... }
//     const auto items = KnowledgeConsolidation::plan(notes, index, includesDictated, sweeps, now);
namespace KnowledgeConsolidation {

// The most items of one pass, and of those the most that come from the duplicate sweep.
inline constexpr std::size_t maximumItems = 6;
inline constexpr std::size_t maximumSweepItems = 3;
// The most possible duplicates listed with one note.
inline constexpr std::size_t maximumSimilar = 3;

// How often the note's disagreements were seen, all together.
qint64 weight(const KnowledgeEntry& note);
Pattern pattern(const KnowledgeEntry& note, const QDateTime& now);
// A disagreement seen twice is due at once; one seen once waits 14 days for company.
bool isDue(const KnowledgeEntry& note, const QDateTime& now);
// The notes, in order, whose only disagreement is old and was never repeated; they are cleared
// without asking a model.
std::vector<QUuid> noise(const std::vector<KnowledgeEntry>& notes, const QDateTime& now);
// Up to 3 notes of `candidates` of the note's kind and scope that its subject or aliases name, or
// whose subject or aliases name it; most confirmed first, in list order on a tie. `positions`
// maps note ids to their positions in `index`; notes in `excluding` are never listed.
std::vector<KnowledgeEntry> similar(const KnowledgeEntry& note, const std::vector<KnowledgeEntry>& candidates,
                                    const KnowledgeIndex& index, const QHash<QUuid, qsizetype>& positions,
                                    const QSet<QUuid>& excluding);
// The items of one pass, at most 6: the due notes with the most disagreements first, then, when
// `sweeps` asks for it, up to 3 of the most confirmed notes that have possible duplicates. Doubtful
// notes are left out, and so are notes and disagreements that came from dictation unless
// `includesDictated`.
std::vector<Item> plan(const std::vector<KnowledgeEntry>& entries, const KnowledgeIndex& index, bool includesDictated,
                       bool sweeps, const QDateTime& now);

}
