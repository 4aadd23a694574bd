#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeProbationCheckItem.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// Which changed note to try next and against which message, and the notes as they were before the
// change. Pure functions; any thread.
//
//     const auto item = KnowledgeProbationCheck::plan(notes, recent, index, includesDictated, checksToday,
//                                                    writer, now);
//     const auto before = KnowledgeProbationCheck::earlierNotes(*item, notes, includesDictated);
namespace KnowledgeProbationCheck {

// Checks a day, the newest a message may be and its fewest words, and how long a note rests
// between two checks.
inline constexpr qsizetype checksPerDay = 4;
inline constexpr qint64 messageAgeSeconds = 7200;
inline constexpr qsizetype fewestWords = 8;
inline constexpr qint64 restSeconds = 72000;

// The note on trial that went on trial first, among those not in doubt, not checked in the last
// 20 hours and, unless `includesDictated`, not learned from dictation, together with the newest
// message typed since its trial began, in the last two hours and of 8 words or more, for which the
// index selects it. `writer` is left out of the message's recipients. Nothing once 4 checks were
// made today, or when no note and message fit.
std::optional<Item> plan(const std::vector<KnowledgeEntry>& entries, const std::vector<WrittenMessage>& messages,
                         const KnowledgeIndex& index, bool includesDictated, qsizetype checksToday,
                         const std::optional<QString>& writer, const QDateTime& now);

// The notes as they were before `changed` changed: its earlier wording, subject and scope in its
// place, or for a note that was new the notes it stands in for, those that may be used and are not
// listed yet. Unchanged when the note is not on trial or not listed.
std::vector<KnowledgeEntry> earlier(const std::vector<KnowledgeEntry>& notes, const KnowledgeEntry& changed,
                                    const std::vector<KnowledgeEntry>& all, bool includesDictated);

// The item's notes as they were before its note changed.
std::vector<KnowledgeEntry> earlierNotes(const Item& item, const std::vector<KnowledgeEntry>& all,
                                         bool includesDictated);

}
