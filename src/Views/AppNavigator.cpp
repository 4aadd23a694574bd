#include "Views/AppNavigator.h"

#include "Models/SetupGuideProgress.h"
#include "Utilities/AppEnvironment.h"

AppNavigator::AppNavigator(DefaultsStore& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
}

AppNavigator& AppNavigator::shared()
{
    static auto* navigator = new AppNavigator(AppEnvironment::defaults());
    return *navigator;
}

void AppNavigator::setSelection(std::optional<SidebarItem> item)
{
    assign(selection_, item, &AppNavigator::selectionChanged);
}

void AppNavigator::setModelsTab(ModelsTab tab)
{
    assign(modelsTab_, tab, &AppNavigator::modelsTabChanged);
}

void AppNavigator::setSettingsTab(SettingsTab tab)
{
    assign(settingsTab_, tab, &AppNavigator::settingsTabChanged);
}

void AppNavigator::setKnowledgeTab(KnowledgeTab tab)
{
    assign(knowledgeTab_, tab, &AppNavigator::knowledgeTabChanged);
}

void AppNavigator::setHistoryFocus(std::optional<QUuid> id)
{
    assign(historyFocus_, id, &AppNavigator::historyFocusChanged);
}

void AppNavigator::setShowsSetupGuide(bool shows)
{
    assign(showsSetupGuide_, shows, &AppNavigator::showsSetupGuideChanged);
}

void AppNavigator::show(SidebarItem item)
{
    setSelection(item);
}

void AppNavigator::showKnowledge(KnowledgeTab tab)
{
    setKnowledgeTab(tab);
    setSelection(SidebarItem::knowledge);
}

void AppNavigator::showModels(ModelsTab tab)
{
    setModelsTab(tab);
    setSelection(SidebarItem::models);
}

void AppNavigator::showSettings(SettingsTab tab)
{
    setSettingsTab(tab);
    setSelection(SidebarItem::settings);
}

void AppNavigator::showHistory(const QUuid& id)
{
    setHistoryFocus(id);
    setSelection(SidebarItem::history);
}

void AppNavigator::showSetupGuide()
{
    SetupGuideProgress::dismissReminder(defaults_);
    setShowsSetupGuide(true);
}

QString AppNavigator::selectionRaw() const
{
    return selection_ ? toRaw(*selection_) : QString();
}

void AppNavigator::setSelectionRaw(const QString& raw)
{
    if (raw.isEmpty()) {
        setSelection(std::nullopt);
    } else if (const auto item = fromRaw<SidebarItem>(raw)) {
        setSelection(*item);
    }
}

void AppNavigator::setModelsTabRaw(const QString& raw)
{
    if (const auto tab = fromRaw<ModelsTab>(raw)) {
        setModelsTab(*tab);
    }
}

void AppNavigator::setSettingsTabRaw(const QString& raw)
{
    if (const auto tab = fromRaw<SettingsTab>(raw)) {
        setSettingsTab(*tab);
    }
}

void AppNavigator::setKnowledgeTabRaw(const QString& raw)
{
    if (const auto tab = fromRaw<KnowledgeTab>(raw)) {
        setKnowledgeTab(*tab);
    }
}

QString AppNavigator::historyFocusRaw() const
{
    return historyFocus_ ? historyFocus_->toString(QUuid::WithoutBraces) : QString();
}
