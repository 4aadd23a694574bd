#pragma once

#include "Models/HistoryItem.h"

#include <QAbstractListModel>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

// The history page's cards, one row per stored dictation in the store's order, with what the
// collapsed row shows. Main thread only.
class HistoryCardList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history page's view model lists the cards.")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        DayRole,
        MonthRole,
        PreviewRole,
        PreviewAccessibleNameRole,
        TimeRole,
        ApplicationNameRole,
        AppIconRole,
        WordsRole,
        DurationRole,
        IsExpandedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Rows keep their delegates when the dictations stay the same ones in the same order.
    void setItems(const std::vector<HistoryItem>& items);
    void setExpanded(const std::optional<QUuid>& id);
    int indexOf(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<HistoryItem> items_;
    std::optional<QUuid> expanded_;
};
