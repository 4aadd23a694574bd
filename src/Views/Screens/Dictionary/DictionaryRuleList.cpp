#include "Views/Screens/Dictionary/DictionaryRuleList.h"

#include "Services/DictionaryService.h"
#include "Views/Screens/Dictionary/DictionaryPageText.h"

DictionaryRuleList::DictionaryRuleList(DictionaryService& dictionary, QObject* parent)
    : KeyedListModel(parent)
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

void DictionaryRuleList::follow()
{
    followRows(shown_, dictionary_.entries(), [](const DictionaryEntry& entry) { return entry.id; });
}
