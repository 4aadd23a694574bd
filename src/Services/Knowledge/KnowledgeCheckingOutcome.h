#pragma once

#include "Services/Knowledge/KnowledgeCheck.h"

#include <QHash>
#include <QUuid>

namespace KnowledgeChecking {

// What one with-and-without-notes check found: its summary, and the notes that on balance brought
// the rewrites closer (helped) or took them further away (misled), each marked 1 and in at most one
// of the two.
struct Outcome {
    KnowledgeCheck check;
    QHash<QUuid, qint64> helped;
    QHash<QUuid, qint64> misled;

    bool operator==(const Outcome&) const = default;
};

}
