#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeProbationCheckItem.h"

#include <QString>
#include <optional>
#include <vector>

// The user messages of a trial's model requests: a draft of the item's message written from
// some notes, and a judgment of two drafts against what was sent. What came from the writer's
// screen is sent with secret-looking text hidden. Pure functions; any thread.
namespace KnowledgeProbationCheck {

// The most characters of the conversation, of what was sent and of each draft that are sent.
inline constexpr qsizetype longestText = 3000;

// The draft request: the message's app, kind of field, its "to" recipients without `writer`, the
// end of the text around it, its opening words (`about`) and one guidance line per note.
QString draftInput(const Item& item, const std::vector<KnowledgeEntry>& notes, const std::optional<QString>& writer);

// The opening third of the text's words, at least 1 and at most 12, joined by single spaces, with
// secret-looking text hidden: what the message is about without giving its wording away.
QString about(const QString& text);

// The judge request: what was sent, with secret-looking text hidden, and the drafts "A" and "B",
// each cut to its first 3,000 characters.
QString judgeInput(const QString& sent, const QString& a, const QString& b);

}
