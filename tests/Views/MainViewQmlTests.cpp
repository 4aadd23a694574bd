#include "Models/HotkeyOption.h"
#include "Support/QmlSceneFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/MainWindow.h"
#include "Views/PageTable.h"
#include "Views/Screens/Home/HomePageServices.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString homePageFile = QStringLiteral("Views/Screens/Home/HomePage.qml");

// The main view over a page table whose Statistics page counts the view models it was given.
class MainViewTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        pages.add(SidebarItem::statistics, homePageFile, [this] {
            auto viewModel = homeServices.makeViewModel();
            statisticsViewModels.push_back(viewModel.get());
            return viewModel;
        });
        QVariantMap properties = navigatorProperty();
        properties.insert(QStringLiteral("pages"), QVariant::fromValue(&pages));
        properties.insert(QStringLiteral("setupGuides"), QVariant::fromValue(&guides.maker));
        load("import Tarvik\nMainView {}", QSize(1200, 800), properties);
    }

    QObject* shownViewModel() const
    {
        QQuickItem* page = item(QStringLiteral("page"));
        QQuickItem* shown = page ? page->property("item").value<QQuickItem*>() : nullptr;
        return shown ? shown->property("viewModel").value<QObject*>() : nullptr;
    }

    QString headerTitle() const { return item(QStringLiteral("pageTitle"))->property("text").toString(); }

    std::vector<QString> highlightedRows() const
    {
        std::vector<QString> rows;
        for (const SidebarItem page : allSidebarItems) {
            QQuickItem* row = item(QStringLiteral("sidebar-") + toRaw(page));
            if (row && row->property("isSelected").toBool()) {
                rows.push_back(toRaw(page));
            }
        }
        return rows;
    }

    QObject* sheet() const { return root->findChild<QObject*>(QStringLiteral("setupGuideSheet")); }
    QQuickItem* sheetContent() const
    {
        const auto* loader = root->findChild<QQuickItem*>(QStringLiteral("setupGuideContent"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }

    QObject* sheetGuide() const
    {
        QQuickItem* content = sheetContent();
        return content ? content->property("guide").value<QObject*>() : nullptr;
    }

    // Outlives the page table and the view models it holds.
    HomePageServices homeServices;
    PageTable pages;
    std::vector<QPointer<QObject>> statisticsViewModels;
    SetupGuideServices guides;
};
}

TEST_F(MainViewTest, ClickingEachSidebarRowSelectsItsPageAndTitlesTheHeader)
{
    EXPECT_EQ(headerTitle(), QStringLiteral("Home"));
    EXPECT_EQ(highlightedRows(), std::vector<QString> {QStringLiteral("Home")});
    for (const SidebarItem page : allSidebarItems) {
        QQuickItem* row = item(QStringLiteral("sidebar-") + toRaw(page));
        ASSERT_TRUE(row) << toRaw(page).toStdString();
        EXPECT_EQ(accessibleName(row), toRaw(page));
        click(row);
        EXPECT_EQ(navigator.selection(), page) << toRaw(page).toStdString();
        EXPECT_EQ(headerTitle(), toRaw(page));
        EXPECT_EQ(highlightedRows(), std::vector<QString> {toRaw(page)});
    }

    navigator.setSelection(std::nullopt);
    EXPECT_EQ(headerTitle(), QStringLiteral("Home"));
    EXPECT_TRUE(highlightedRows().empty());
    EXPECT_FALSE(log.contains(QStringLiteral("Unknown symbol")));
}

TEST_F(MainViewTest, APageLeftAndChosenAgainIsBuiltAfreshWithoutItsOldViewModel)
{
    navigator.show(SidebarItem::statistics);
    ASSERT_EQ(statisticsViewModels.size(), 1u);
    QPointer<QObject> firstModel = statisticsViewModels.front();
    EXPECT_EQ(shownViewModel(), firstModel.data());
    // Choosing the page shown again keeps it.
    navigator.show(SidebarItem::statistics);
    EXPECT_EQ(statisticsViewModels.size(), 1u);
    EXPECT_TRUE(firstModel);

    // A title without a page shows the placeholder, and the page's view model goes with the page.
    navigator.show(SidebarItem::history);
    EXPECT_EQ(shownViewModel(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstModel.isNull(); }, 10000));
    navigator.show(SidebarItem::statistics);
    ASSERT_EQ(statisticsViewModels.size(), 2u);
    EXPECT_TRUE(statisticsViewModels.back());
    EXPECT_EQ(shownViewModel(), statisticsViewModels.back().data());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(MainViewTest, TheSetupGuideSheetClosesOnlyByItsOwnControlsAndReopensWithAFreshGuide)
{
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    navigator.showSetupGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->property("visible").toBool() && sheetGuide(); }, 10000));
    EXPECT_EQ(sheetContent()->objectName(), QStringLiteral("setupGuideView"));
    QPointer<QObject> first = sheetGuide();
    EXPECT_EQ(first->property("mode").toString(), QStringLiteral("revisit"));
    QMetaObject::invokeMethod(first, "goTo", Q_ARG(QString, QStringLiteral("summary")));

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(sheet()->property("visible").toBool()) << "a click beside the sheet leaves it open";
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(navigator.showsSetupGuide());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet()->property("visible").toBool() && first.isNull(); }, 10000))
        << "the guide goes with the sheet";

    navigator.showSetupGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->property("visible").toBool() && sheetGuide(); }, 10000));
    EXPECT_EQ(guides.made.size(), 2);
    EXPECT_EQ(sheetGuide()->property("step").toString(), QStringLiteral("writing"));
    click(sheetContent()->findChild<QQuickItem*>(QStringLiteral("setupClose")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !navigator.showsSetupGuide(); }, 10000));
    EXPECT_EQ(warnings(), QStringList());
}

// However small the main view, the sheet opens at the guide's minimum of 860 by 620.
TEST_F(MainViewTest, TheSetupGuideSheetKeepsTheGuidesMinimumSize)
{
    window.resize(760, 540);
    root->setSize(QSizeF(760, 540));
    navigator.showSetupGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->property("visible").toBool() && sheetGuide(); }, 10000));
    EXPECT_GE(sheet()->property("width").toReal(), 860);
    EXPECT_GE(sheet()->property("height").toReal(), 620);
    EXPECT_EQ(warnings(), QStringList());
}

namespace {

const char* const tabHeaderScene = R"(
    import QtQuick
    import Tarvik
    Item {
        required property AppNavigator navigator
        PageTabHeader {
            width: 720
            title: "Knowledge"
            tabs: PageTabs.knowledge
            selection: navigator.knowledgeTab
            onTabActivated: tab => navigator.knowledgeTab = tab
            accessory: Component {
                ExportButton { objectName: "export"; accessibilityLabel: "Export Knowledge to a file" }
            }
        }
    })";

class PageTabHeaderTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        load(tabHeaderScene, QSize(720, 160), navigatorProperty());
    }

    QQuickItem* tab(const char* id) const { return item(QStringLiteral("page-tab-") + QString::fromLatin1(id)); }
};
}

TEST_F(PageTabHeaderTest, ShowsTheTabsInCaseOrderAndFollowsTheSelectionWhereverItChanges)
{
    const char* const order[] = {"overview", "notes", "style", "words"};
    qreal previousRight = 0;
    for (const char* id : order) {
        QQuickItem* button = tab(id);
        ASSERT_TRUE(button) << id;
        const qreal left = button->mapToScene(QPointF(0, 0)).x();
        EXPECT_GE(left, previousRight) << id;
        previousRight = left + button->width();
    }
    EXPECT_TRUE(tab("overview")->property("isSelected").toBool());

    navigator.showKnowledge(KnowledgeTab::style);
    EXPECT_TRUE(tab("style")->property("isSelected").toBool());
    EXPECT_TRUE(
        QQmlProperty(tab("style"), QStringLiteral("Accessible.selected"), qmlContext(tab("style"))).read().toBool());
    EXPECT_FALSE(tab("overview")->property("isSelected").toBool());

    click(tab("words"));
    EXPECT_EQ(navigator.knowledgeTab(), KnowledgeTab::words);
    EXPECT_TRUE(tab("words")->property("isSelected").toBool());
    EXPECT_FALSE(tab("style")->property("isSelected").toBool());
    EXPECT_FALSE(log.contains(QStringLiteral("Unknown symbol")));
}

TEST_F(PageTabHeaderTest, TheExportButtonReadsAsItsLabel)
{
    QQuickItem* button = item(QStringLiteral("export"));
    ASSERT_TRUE(button);
    EXPECT_EQ(accessibleName(button), QStringLiteral("Export Knowledge to a file"));
}

TEST(MainWindowTest, OpensOnHomeAtItsSizeAndHandsTheQuitKeysToTheApp)
{
    SetupGuideServices guides;
    guides.defaults.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    AppNavigator navigator {guides.defaults};
    PageTable pages;
    MainWindow window(navigator, pages, guides.maker, guides.defaults);
    int shown = 0;
    int quits = 0;
    QObject::connect(&window, &MainWindow::shown, &window, [&] { ++shown; });
    QObject::connect(&window, &MainWindow::quitRequested, &window, [&] { ++quits; });

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    ASSERT_TRUE(window.rootObject());
    EXPECT_EQ(window.objectName(), QStringLiteral("main-dashboard"));
    EXPECT_EQ(window.size(), QSize(1200, 800));
    EXPECT_EQ(shown, 1);
    const auto* title = window.rootObject()->findChild<QQuickItem*>(QStringLiteral("pageTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Home"));

    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    window.hide();
    window.show();
    EXPECT_EQ(shown, 2);
}
