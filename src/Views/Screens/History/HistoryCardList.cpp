#include "Views/Screens/History/HistoryCardList.h"

#include "Views/Screens/History/HistoryAppIconProvider.h"
#include "Views/Screens/History/HistoryCardText.h"

#include <algorithm>
#include <utility>

void HistoryCardList::setItems(const std::vector<HistoryItem>& items)
{
    const bool sameRows = std::ranges::equal(
        items, items_, [](const HistoryItem& left, const HistoryItem& right) { return left.id == right.id; });
    if (!sameRows) {
        beginResetModel();
        items_ = items;
        endResetModel();
        return;
    }
    items_ = items;
    if (!items_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1));
    }
}

void HistoryCardList::setExpanded(const std::optional<QUuid>& id)
{
    const std::optional<QUuid> before = std::exchange(expanded_, id);
    for (const auto& changed : {before, id}) {
        if (const int row = changed ? indexOf(*changed) : -1; row >= 0) {
            emit dataChanged(index(row), index(row), {IsExpandedRole});
        }
    }
}

int HistoryCardList::indexOf(const QUuid& id) const
{
    const auto found = std::ranges::find(items_, id, &HistoryItem::id);
    return found == items_.end() ? -1 : int(found - items_.begin());
}

int HistoryCardList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant HistoryCardList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const HistoryItem& item = items_[std::size_t(index.row())];
    switch (role) {
    case IdRole: return item.id.toString(QUuid::WithoutBraces);
    case DayRole: return HistoryCardText::day(item.date);
    case MonthRole: return HistoryCardText::month(item.date);
    case PreviewRole: return HistoryCardText::previewText(item);
    case PreviewAccessibleNameRole: return HistoryCardText::previewAccessibleName(item);
    case TimeRole: return HistoryCardText::timeOfDay(item.date);
    case ApplicationNameRole: return item.applicationName.value_or(QString());
    case AppIconRole: return HistoryAppIconProvider::source(item.bundleIdentifier);
    case WordsRole: return HistoryCardText::wordsLabel(HistoryCardText::wordCount(HistoryCardText::previewText(item)));
    case DurationRole: return HistoryCardText::formatDurationShort(item.duration);
    case IsExpandedRole: return expanded_ && *expanded_ == item.id;
    default: return {};
    }
}

QHash<int, QByteArray> HistoryCardList::roleNames() const
{
    return {
        {IdRole, "itemId"},
        {DayRole, "day"},
        {MonthRole, "month"},
        {PreviewRole, "preview"},
        {PreviewAccessibleNameRole, "previewAccessibleName"},
        {TimeRole, "time"},
        {ApplicationNameRole, "applicationName"},
        {AppIconRole, "appIcon"},
        {WordsRole, "words"},
        {DurationRole, "duration"},
        {IsExpandedRole, "isExpanded"},
    };
}
