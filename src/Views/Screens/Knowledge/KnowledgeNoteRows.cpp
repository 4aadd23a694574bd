#include "Views/Screens/Knowledge/KnowledgeNoteRows.h"

KnowledgeNoteRows::KnowledgeNoteRows(QObject* parent)
    : KeyedListModel(parent)
{
}

int KnowledgeNoteRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant KnowledgeNoteRows::data(const QModelIndex& index, int role) const
{
    if (role != noteRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    return shown_.at(index.row());
}

QHash<int, QByteArray> KnowledgeNoteRows::roleNames() const
{
    return {{noteRole, "note"}};
}

void KnowledgeNoteRows::show(const QList<QVariantMap>& rows)
{
    followRows(shown_, rows, [](const QVariantMap& row) { return row.value(QStringLiteral("id")).toString(); });
}
