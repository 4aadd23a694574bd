#pragma once

#include "Services/Knowledge/KnowledgeConfidence.h"
#include "Services/Knowledge/KnowledgeEntry.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>

// What the row of one knowledge note says, as a map for its view. Main thread only.
//
// The map: "id", "subject", "text", "aliases" ("Also called …", empty for none), "summary",
// "status" (empty for none), the confidence badge's "badgeTitle", "badgeIcon", "badgeColor" (a
// colour's name in the theme) and "badgeHelp", the scope badge's "scopeLabel" (empty for none) and
// "scopeHelp", "expanded", and the details: "origin" and "checks" (empty for none), "evidence"
// (maps of "icon", "text", "historyID", "inHistory"; empty for "historyID" when the evidence names
// no dictation), "tensions" (maps of "says" and "line") and "earlier" (maps of "wording" and
// "line").
namespace KnowledgeEntryRowText {

// "Seen once", "Likely", "Established", "Not used".
QString badgeTitle(KnowledgeConfidence confidence);

// The note's row as of `now`. Evidence names a dictation still in History only when `inHistory`
// holds its id.
QVariantMap row(const KnowledgeEntry& entry, const QDateTime& now, const QSet<QUuid>& inHistory, bool expanded);

}
