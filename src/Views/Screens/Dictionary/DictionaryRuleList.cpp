#include "Views/Screens/Dictionary/DictionaryRuleList.h"

#include "Services/DictionaryService.h"
#include "Views/Screens/Dictionary/DictionaryPageText.h"

#include <algorithm>

namespace {

qsizetype ruleIndexOf(const QList<DictionaryEntry>& entries, const QUuid& id, qsizetype from = 0)
{
    const auto found = std::find_if(entries.begin() + from, entries.end(),
                                    [&](const DictionaryEntry& entry) { return entry.id == id; });
    return found == entries.end() ? -1 : found - entries.begin();
}

}

DictionaryRuleList::DictionaryRuleList(DictionaryService& dictionary, QObject* parent)
    : QAbstractListModel(parent)
    , dictionary_(dictionary)
    , shown_(dictionary.entries())
{
    connect(&dictionary_, &DictionaryService::entriesChanged, this, &DictionaryRuleList::follow);
}

int DictionaryRuleList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant DictionaryRuleList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const DictionaryEntry& entry = shown_.at(index.row());
    switch (role) {
    case ruleIdRole: return entry.id.toString(QUuid::WithoutBraces);
    case triggerRole: return entry.trimmedTrigger();
    case replacementRole: return DictionaryPageText::replacementDisplay(entry);
    case removesTriggerRole: return entry.replacement.isEmpty();
    case isEnabledRole: return entry.isEnabled;
    case chipsRole: return DictionaryPageText::chips(entry);
    default: return {};
    }
}

QHash<int, QByteArray> DictionaryRuleList::roleNames() const
{
    return {{ruleIdRole, "ruleId"},           {triggerRole, "trigger"},
            {replacementRole, "replacement"}, {removesTriggerRole, "removesTrigger"},
            {isEnabledRole, "isEnabled"},     {chipsRole, "chips"}};
}

// Brings the shown rows to the service's list in place: rules that went are removed, then each
// position is made to hold the service's rule there, moving or inserting it, and updated when it
// changed. Ids are unique in practice; a repeated id is shown as often as the list holds it.
void DictionaryRuleList::follow()
{
    const QList<DictionaryEntry>& entries = dictionary_.entries();
    for (qsizetype row = shown_.size() - 1; row >= 0; --row) {
        if (ruleIndexOf(entries, shown_.at(row).id) < 0) {
            beginRemoveRows({}, int(row), int(row));
            shown_.removeAt(row);
            endRemoveRows();
        }
    }
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const DictionaryEntry& entry = entries.at(row);
        const qsizetype shownAt = ruleIndexOf(shown_, entry.id, row);
        if (shownAt < 0) {
            beginInsertRows({}, int(row), int(row));
            shown_.insert(row, entry);
            endInsertRows();
            continue;
        }
        if (shownAt != row) {
            beginMoveRows({}, int(shownAt), int(shownAt), {}, int(row));
            shown_.move(shownAt, row);
            endMoveRows();
        }
        if (shown_.at(row) != entry) {
            shown_[row] = entry;
            emit dataChanged(index(int(row)), index(int(row)));
        }
    }
    if (shown_.size() > entries.size()) {
        beginRemoveRows({}, int(entries.size()), int(shown_.size() - 1));
        shown_.resize(entries.size());
        endRemoveRows();
    }
}
