#include "App/AppPages.h"

#include "Views/PageTable.h"
#include "Views/Screens/Home/HomeViewModel.h"

std::unique_ptr<PageTable> makeAppPages()
{
    auto pages = std::make_unique<PageTable>();
    pages->add(SidebarItem::home, QStringLiteral("Views/Screens/Home/HomePage.qml"),
               [] { return std::make_unique<HomeViewModel>(); });
    return pages;
}
