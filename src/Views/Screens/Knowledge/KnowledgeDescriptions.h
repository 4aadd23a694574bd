#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The short English sentences that explain one knowledge note in its row: where it was seen and
// how it was used, a change on trial or later writing that disagrees, how it came to its present
// form, how it fared in the with-and-without checks, and one line per piece of evidence,
// disagreement and earlier version. Pure: every fact is passed in, with `now` for the ages; days
// and times are worded in the user's locale and time zone. Any thread.
namespace KnowledgeDescriptions {

// "From 2 dictations and 1 message · confirmed 3 times, last 2 days ago · used 1 time, last
// yesterday", with its first letter upper-cased.
QString summary(const KnowledgeEntry& entry, const QDateTime& now);
// The trial of a recent change and the writing that disagrees; nothing when there is neither.
std::optional<QString> status(const KnowledgeEntry& entry, const QDateTime& now);
// How the note reached its present form, and on which day; nothing without an origin.
std::optional<QString> origin(const KnowledgeEntry& entry);
// How the with-and-without checks and the drafts written with it came out; nothing when neither
// says anything.
std::optional<QString> checks(const KnowledgeEntry& entry);
// "Dictation in Mail, chat or message box · Mar 5, 2025, 2:03 PM".
QString evidence(const KnowledgeEvidence& evidence);
// "2 messages to Anna in Mail, last yesterday".
QString tension(const KnowledgeTension& tension, const QDateTime& now);
// "Until Mar 5, 2025 · Merged with another note".
QString revision(const KnowledgeRevision& revision);
// "Used only for Anna, in place of the general note".
QString scopeHelp(const KnowledgeScope& scope);

}
