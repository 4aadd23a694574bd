#pragma once

#include "Views/KeyedListModel.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The notes of one kind's card on the Notes tab, each as its row's map (see
// KnowledgeEntryRowText), kept in step with what the tab shows row by row: a note that stays keeps
// its delegate, and with it the text the user selected, while the search narrows or widens the
// list. Main thread only.
class KnowledgeNoteRows : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Notes tab's sections hold one list of notes per kind.")

public:
    enum Role {
        noteRole = Qt::UserRole + 1,
    };

    explicit KnowledgeNoteRows(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<QVariantMap>& rows() const { return shown_; }
    // The rows to show, in order, each named by its "id".
    void show(const QList<QVariantMap>& rows);

private:
    QList<QVariantMap> shown_;
};
