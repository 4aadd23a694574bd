#include "Views/Screens/Home/RecentDictationList.h"

#include "Services/HistoryService.h"
#include "Views/Screens/Home/HomePageText.h"

#include <QTimer>

RecentDictationList::RecentDictationList(const HistoryService& history, Clock clock, Copy copy, QObject* parent)
    : QAbstractListModel(parent)
    , history_(history)
    , clock_(std::move(clock))
    , copy_(std::move(copy))
{
    follow();
    connect(&history, &HistoryService::itemsChanged, this, &RecentDictationList::follow);
}

int RecentDictationList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant RecentDictationList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const HistoryItem& item = shown_[std::size_t(index.row())];
    switch (role) {
    case itemIdRole: return item.id.toString(QUuid::WithoutBraces);
    case textRole: return HomePageText::shownText(item);
    case ageRole: return HomePageText::timeAgo(item.date, shownAt_);
    case wordsRole: return HomePageText::wordCount(HomePageText::shownText(item));
    case durationRole: return HomePageText::formatDuration(item.duration);
    case copiedRole: return copied_.contains(item.id);
    default: return {};
    }
}

QHash<int, QByteArray> RecentDictationList::roleNames() const
{
    return {
        {itemIdRole, "itemId"}, {textRole, "text"},         {ageRole, "age"},
        {wordsRole, "words"},   {durationRole, "duration"}, {copiedRole, "copied"},
    };
}

void RecentDictationList::copy(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const HistoryItem& item = shown_[std::size_t(row)];
    copy_(HomePageText::shownText(item));
    setCopied(item.id, true);
    QTimer::singleShot(copiedFor, this, [this, id = item.id] { setCopied(id, false); });
}

void RecentDictationList::follow()
{
    beginResetModel();
    const std::vector<HistoryItem>& items = history_.items();
    shown_.assign(items.begin(), items.begin() + std::min<std::ptrdiff_t>(limit, std::ssize(items)));
    shownAt_ = clock_();
    endResetModel();
}

void RecentDictationList::setCopied(const QUuid& id, bool copied)
{
    if (copied == copied_.contains(id)) {
        return;
    }
    if (copied) {
        copied_.insert(id);
    } else {
        copied_.remove(id);
    }
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (shown_[row].id == id) {
            const QModelIndex changed = index(int(row));
            emit dataChanged(changed, changed, {copiedRole});
        }
    }
}
