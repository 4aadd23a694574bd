#include "Views/PageTabs.h"

#include "Views/Components/PageTab.h"
#include "Views/Screens/Knowledge/KnowledgeTab.h"
#include "Views/Screens/Settings/SettingsTab.h"

QVariantList PageTabs::knowledge()
{
    return pageTabModel(allKnowledgeTabs);
}

QVariantList PageTabs::settings()
{
    return pageTabModel(allSettingsTabs);
}
