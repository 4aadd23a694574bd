#pragma once

#include "Models/LLMAppPromptRule.h"
#include "Views/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class RewritingSettingsModel;

// The per-app instructions of the rewriting configuration as the Rewriting page's cards show
// them, in stored order, one row per rule. Follows the settings row by row, so a keystroke or a
// switch updates its card in place and only adding or removing a rule adds or removes one.
// Main thread only.
class AppInstructionList : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Rewriting page's view model holds the per-app instructions.")

public:
    enum Role {
        ruleIdRole = Qt::UserRole + 1,
        applicationNameRole,
        bundleIdentifierRole,
        promptRole,
        isEnabledRole,
    };

    explicit AppInstructionList(RewritingSettingsModel& settings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void follow();

    RewritingSettingsModel& settings_;
    QList<LLMAppPromptRule> shown_;
};
