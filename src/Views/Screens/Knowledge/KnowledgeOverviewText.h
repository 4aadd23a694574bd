#pragma once

#include "Services/Knowledge/KnowledgeCheck.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The sentences on the state of knowledge learning, shared by the Knowledge page and the
// writing-help page. Dates are told relative to `now` in the user's locale; numbers are plain
// digits whatever the locale.
namespace KnowledgeOverviewText {

// What waits beside the notes: changes on trial and disagreements; nothing when neither.
std::optional<QString> pending(const std::vector<KnowledgeEntry>& notes);
// "Last learning run 2 hours ago: " and the run's summary as it is.
QString lastLearning(const QDateTime& date, const QString& summary, const QDateTime& now);
// How many finished messages wait and when learning is due, or why it waits. Messages older than
// two hours are left out, as the learning schedule leaves them out.
QString nextRun(const std::vector<WrittenMessage>& queue, const QDateTime& now, const std::optional<QString>& pause);
// How the last with-and-without-notes check came out.
QString check(const KnowledgeCheck& check, const QDateTime& now);

}
