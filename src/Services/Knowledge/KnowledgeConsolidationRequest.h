#pragma once

#include "Services/Knowledge/KnowledgeConsolidationItem.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <optional>
#include <vector>

namespace KnowledgeConsolidation {

// One review request together with what is needed to read its reply.
struct Prepared {
    QString json; // the user message
    QHash<QString, QUuid> notes; // short note id ("n1") to the note it stands for
    QHash<QString, QString> tensions; // short disagreement id ("t1") to the place key it came from

    bool operator==(const Prepared&) const = default;
};

// The request that shows the plan's items to the model: each item's note with its pattern, its
// disagreements and the short ids of its possible duplicates, then the duplicates that are no
// item's note. Short ids are given in the order the notes and disagreements first appear, so an
// item already listed as another's duplicate keeps that id. The days disagreements were first seen
// are written in `zone`. Nothing for an empty plan.
std::optional<Prepared> input(const std::vector<Item>& items, const QDateTime& now,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());

}
