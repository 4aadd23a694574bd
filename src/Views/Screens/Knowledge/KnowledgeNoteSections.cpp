#include "Views/Screens/Knowledge/KnowledgeNoteSections.h"

#include "Views/Screens/Knowledge/KnowledgeNoteRows.h"

#include <algorithm>

KnowledgeNoteSections::KnowledgeNoteSections(QObject* parent)
    : KeyedListModel(parent)
{
    for (KnowledgeNoteRows*& rows : rows_) {
        rows = new KnowledgeNoteRows(this);
    }
}

int KnowledgeNoteSections::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant KnowledgeNoteSections::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const KnowledgeKind kind = shown_.at(index.row());
    switch (role) {
    case kindRole: return toRaw(kind);
    case kindTitleRole: return title(kind);
    case kindExplanationRole: return explanation(kind);
    case kindIconRole: return systemImage(kind);
    case notesRole: return QVariant::fromValue(&rowsOf(kind));
    default: return {};
    }
}

QHash<int, QByteArray> KnowledgeNoteSections::roleNames() const
{
    return {{kindRole, "kind"},
            {kindTitleRole, "kindTitle"},
            {kindExplanationRole, "kindExplanation"},
            {kindIconRole, "kindIcon"},
            {notesRole, "notes"}};
}

const KnowledgeNoteRows& KnowledgeNoteSections::notes(KnowledgeKind kind) const
{
    return rowsOf(kind);
}

void KnowledgeNoteSections::show(const std::vector<Section>& sections)
{
    // The notes first, so a card that comes back is made with its rows in place.
    for (const KnowledgeKind kind : allKnowledgeKinds) {
        const auto section = std::ranges::find(sections, kind, &Section::kind);
        rowsOf(kind).show(section == sections.end() ? QList<QVariantMap> {} : section->rows);
    }
    QList<KnowledgeKind> kinds;
    for (const Section& section : sections) {
        kinds.append(section.kind);
    }
    followRows(shown_, kinds, [](KnowledgeKind kind) { return kind; });
}

KnowledgeNoteRows& KnowledgeNoteSections::rowsOf(KnowledgeKind kind) const
{
    const auto position = std::ranges::find(allKnowledgeKinds, kind) - allKnowledgeKinds.begin();
    return *rows_.at(std::size_t(position));
}
