#pragma once

#include <QAbstractListModel>
#include <QList>
#include <algorithm>

// A list model whose rows are records with an id, kept in step with a source list row by row: a
// new record is inserted, a gone one removed, a moved one moved and a changed one updated. A view
// over it keeps each row's delegate while its record changes, so a field being typed in keeps
// its focus and caret. Main thread only.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT

protected:
    using QAbstractListModel::QAbstractListModel;

    // Brings `shown` to `wanted` in place: records that went are removed, then each position is
    // made to hold the wanted record there, moving or inserting it, and updated when it changed.
    // Ids are unique in practice; a repeated id is shown as often as the list holds it.
    template <typename Row, typename Wanted, typename IdOf>
    void followRows(QList<Row>& shown, const Wanted& wanted, IdOf idOf)
    {
        const auto indexOf = [&](const auto& rows, const auto& id, qsizetype from) -> qsizetype {
            const auto found =
                std::find_if(rows.begin() + from, rows.end(), [&](const Row& row) { return idOf(row) == id; });
            return found == rows.end() ? -1 : qsizetype(found - rows.begin());
        };
        for (qsizetype row = shown.size() - 1; row >= 0; --row) {
            if (indexOf(wanted, idOf(shown.at(row)), 0) < 0) {
                beginRemoveRows({}, int(row), int(row));
                shown.removeAt(row);
                endRemoveRows();
            }
        }
        const qsizetype wantedCount = qsizetype(wanted.size());
        for (qsizetype row = 0; row < wantedCount; ++row) {
            const Row& record = wanted[row];
            const qsizetype shownAt = indexOf(shown, idOf(record), row);
            if (shownAt < 0) {
                beginInsertRows({}, int(row), int(row));
                shown.insert(row, record);
                endInsertRows();
                continue;
            }
            if (shownAt != row) {
                beginMoveRows({}, int(shownAt), int(shownAt), {}, int(row));
                shown.move(shownAt, row);
                endMoveRows();
            }
            if (shown.at(row) != record) {
                shown[row] = record;
                emit dataChanged(index(int(row)), index(int(row)));
            }
        }
        if (shown.size() > wantedCount) {
            beginRemoveRows({}, int(wantedCount), int(shown.size() - 1));
            shown.resize(wantedCount);
            endRemoveRows();
        }
    }
};
