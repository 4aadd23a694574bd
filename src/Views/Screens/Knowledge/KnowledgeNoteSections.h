#pragma once

#include "Services/Knowledge/KnowledgeKind.h"
#include "Views/KeyedListModel.h"

#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <vector>

class KnowledgeNoteRows;

// The cards of the Notes tab, one per kind that has notes to show, in the kinds' order, each with
// its notes as a list of their own. A card that stays keeps its delegate and its list, which
// follows its notes row by row. Main thread only.
class KnowledgeNoteSections : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Notes tab's view model holds its sections.")

public:
    enum Role {
        kindRole = Qt::UserRole + 1, // the raw value
        kindTitleRole,
        kindExplanationRole,
        kindIconRole,
        notesRole, // the card's KnowledgeNoteRows
    };

    struct Section {
        KnowledgeKind kind;
        QList<QVariantMap> rows;
    };

    explicit KnowledgeNoteSections(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<KnowledgeKind>& kinds() const { return shown_; }
    const KnowledgeNoteRows& notes(KnowledgeKind kind) const;
    // The sections to show, in order; a kind left out is shown no longer.
    void show(const std::vector<Section>& sections);

private:
    KnowledgeNoteRows& rowsOf(KnowledgeKind kind) const;

    QList<KnowledgeKind> shown_;
    // Children of this list, so that QML never takes one for its own.
    std::array<KnowledgeNoteRows*, allKnowledgeKinds.size()> rows_ {};
};
