#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

// Notes for index, guidance and person tests, all confirmed at one moment unless a test says
// otherwise, so their strength is their confirmations.
namespace KnowledgeNotes {

inline const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

inline KnowledgeEntry note(KnowledgeKind kind, const QString& subject, const QStringList& aliases = {},
                           qint64 confirmations = 1)
{
    return KnowledgeEntry::make(QUuid::createUuid(), kind, subject, subject + QStringLiteral(" note."), aliases, now,
                                std::nullopt, std::nullopt, confirmations, {});
}

inline KnowledgeEntry doubtful(KnowledgeEntry note)
{
    note.misled = 2;
    return note;
}

inline KnowledgeEntry scoped(KnowledgeEntry note, KnowledgeScope::Kind kind, const QString& name,
                             const std::optional<QString>& context)
{
    note.scope = KnowledgeScope {kind, name, context};
    return note;
}

inline QStringList subjects(const std::vector<KnowledgeEntry>& notes)
{
    QStringList result;
    for (const KnowledgeEntry& note : notes) {
        result.append(note.subject);
    }
    return result;
}

}
