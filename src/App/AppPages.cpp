#include "App/AppPages.h"

#include "Services/DictionaryService.h"
#include "Services/Learning/LearningStore.h"
#include "Views/AppNavigator.h"
#include "Views/PageTable.h"
#include "Views/Screens/Dictionary/DictionaryViewModel.h"
#include "Views/Screens/Home/HomeViewModel.h"

std::unique_ptr<PageTable> makeAppPages()
{
    auto pages = std::make_unique<PageTable>();
    pages->add(SidebarItem::home, QStringLiteral("Views/Screens/Home/HomePage.qml"),
               [] { return std::make_unique<HomeViewModel>(); });
    pages->add(SidebarItem::dictionary, QStringLiteral("Views/Screens/Dictionary/DictionaryPage.qml"), [] {
        return std::make_unique<DictionaryViewModel>(DictionaryService::shared(), LearningStore::shared(),
                                                     AppNavigator::shared());
    });
    return pages;
}
