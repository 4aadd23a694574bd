#pragma once

#include "Models/DictionaryEntry.h"
#include "Views/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class DictionaryService;

// The dictionary's rules as the page's cards show them, in the service's order. Follows the
// service row by row (a new rule is inserted, a deleted one removed, a changed one updated), so
// the card under the pointer stays while its rule is switched or edited. Main thread only.
class DictionaryRuleList : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Dictionary page's view model holds the rule list.")

public:
    enum Role {
        ruleIdRole = Qt::UserRole + 1,
        triggerRole, // trimmed
        replacementRole, // "(deleted)" for an empty replacement
        removesTriggerRole, // the replacement is empty
        isEnabledRole,
        chipsRole,
    };

    explicit DictionaryRuleList(DictionaryService& dictionary, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void follow();

    DictionaryService& dictionary_;
    QList<DictionaryEntry> shown_;
};
