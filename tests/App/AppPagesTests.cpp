#include "App/AppPages.h"
#include "Models/HotkeyOption.h"
#include "Support/QuickItemSearch.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/MainWindow.h"
#include "Views/PageTable.h"
#include "Views/Screens/Home/HomeViewModel.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

TEST(AppPagesTest, ChoosingHomeInTheMainWindowShowsThePageWithTheViewModelTheAppMade)
{
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    AppNavigator navigator {defaults};
    navigator.show(SidebarItem::history);
    const std::unique_ptr<PageTable> pages = makeAppPages();
    defaults.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    SetupGuideMaker guides([](SetupGuideModel::Mode) {
        ADD_FAILURE() << "an onboarded user is shown no guide";
        return std::unique_ptr<SetupGuideModel>();
    });
    MainWindow window(navigator, *pages, guides, defaults);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));

    QQuickItem* homeRow = itemNamed(window.rootObject(), QStringLiteral("sidebar-Home"));
    ASSERT_TRUE(homeRow);
    const QPoint centre = homeRow->mapToScene(QPointF(homeRow->width() / 2, homeRow->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);

    const QQuickItem* loader = itemNamed(window.rootObject(), QStringLiteral("page"));
    ASSERT_TRUE(loader);
    const auto* page = loader->property("item").value<QQuickItem*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("viewModel").value<QObject*>(), pages->findChild<HomeViewModel*>());
    EXPECT_TRUE(pages->findChild<HomeViewModel*>());
}
