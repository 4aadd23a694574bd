#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MessageRecipients.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeQuery.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Knowledge notes as prompt text: the query for a piece of writing, the notes for a rewrite, the
// notes that hold for this person or place ahead of the general ones, one line per note, and the
// knowledge section of the rewrite prompt. Pure functions; any thread.
//
//     const KnowledgeQuery query = KnowledgeGuidance::query(transcript, app, surface, title, recipients, nearby);
//     const auto notes = KnowledgeGuidance::select(store.index(), query, isCloud, {}, now);
//     guidance.knowledge = KnowledgeGuidance::lines(notes);
//     guidance.knowledgeSection = &KnowledgeGuidance::section;
namespace KnowledgeGuidance {

// A note the caller must not use, such as one learned from the very sample being checked.
using Exclusion = std::function<bool(const KnowledgeEntry&)>;

// What is known about a piece of writing as a query. The writer is taken out of the recipients;
// by default the writer is the account's full name.
KnowledgeQuery query(const QString& text, const std::optional<QString>& appName, InterfaceSurface surface,
                     const std::optional<QString>& windowTitle, const std::optional<MessageRecipients>& recipients,
                     const std::optional<QString>& nearby,
                     const std::optional<QString>& writer = WritingSuggestions::writerName());

// The notes for a rewrite or a rewrite-like check, best first: at most 10 within 1,500 characters
// for a cloud model, 6 within 700 for a local one. Excluded notes give their place to the next.
std::vector<KnowledgeEntry> select(const KnowledgeIndex& index, const KnowledgeQuery& query, bool isCloud,
                                   const Exclusion& excluding, const QDateTime& now);

// The notes limited to a person or place, then the general ones, each group in the given order.
std::vector<KnowledgeEntry> ordered(const std::vector<KnowledgeEntry>& notes);

// "Email (preference): Signs off with first name only".
QString line(const KnowledgeEntry& note);

// One line per note in `ordered` order; with any scoped note among them, each line starts with its
// scope's label ("For Nora: ") or "Generally: ".
QStringList lines(const std::vector<KnowledgeEntry>& notes);

// The knowledge part of the rewrite prompt: what the lines are and how to use them, then one
// "- " bullet per line.
QString section(const QStringList& lines);

}
