#include "Views/Screens/Rewriting/AppInstructionList.h"

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

AppInstructionList::AppInstructionList(RewritingSettingsModel& settings, QObject* parent)
    : KeyedListModel(parent)
    , settings_(settings)
    , shown_(settings.configuration().appRules.begin(), settings.configuration().appRules.end())
{
    connect(&settings_, &RewritingSettingsModel::configurationPublished, this, &AppInstructionList::follow);
}

int AppInstructionList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant AppInstructionList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const LLMAppPromptRule& rule = shown_.at(index.row());
    switch (role) {
    case ruleIdRole: return rule.id.toString(QUuid::WithoutBraces);
    case applicationNameRole: return rule.applicationName;
    case bundleIdentifierRole: return rule.bundleIdentifier;
    case promptRole: return rule.prompt;
    case isEnabledRole: return rule.isEnabled;
    default: return {};
    }
}

QHash<int, QByteArray> AppInstructionList::roleNames() const
{
    return {{ruleIdRole, "ruleId"},
            {applicationNameRole, "applicationName"},
            {bundleIdentifierRole, "bundleIdentifier"},
            {promptRole, "prompt"},
            {isEnabledRole, "isEnabled"}};
}

void AppInstructionList::follow()
{
    followRows(shown_, settings_.configuration().appRules, [](const LLMAppPromptRule& rule) { return rule.id; });
}
