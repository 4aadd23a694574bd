#pragma once

#include "Services/Knowledge/KnowledgeEvidence.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Texts that tell after what a note changed, kept with its earlier versions.
namespace KnowledgeChangeContext {

// "after 3 messages to 2 people in Mail and Slack", "after you rewrote a draft to Anna": what the
// evidence was (a rewritten draft, an own text instead of a draft and a turned-down suggestion
// telling most), to whom and in which apps; people and apps are named once each, whatever their
// letter case, accents or width. Nothing without evidence.
std::optional<QString> after(const std::vector<KnowledgeEvidence>& evidence);

// "Mail", "Mail and Slack", "Mail, Slack, and Notes", and "4 apps" from four on; empty for none.
QString list(const QStringList& names);

}
