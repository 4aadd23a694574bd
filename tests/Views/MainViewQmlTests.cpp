#include "Support/LogCapture.h"
#include "Support/QuickItemSearch.h"
#include "Support/TemporaryFolder.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/MainWindow.h"
#include "Views/TarvikQml.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A QML scene over a navigator of its own, shown offscreen.
class QmlSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        Theme::install(&theme);
        TarvikQml::prepare(engine);
    }

    void TearDown() override
    {
        root.reset();
        Theme::install(nullptr);
    }

    void load(const char* source, QSize size)
    {
        QQmlComponent component(&engine);
        component.setData(source, QUrl());
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("navigator"), QVariant::fromValue(&navigator)}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(size);
        root->setSize(size);
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    }

    QQuickItem* item(const QString& name) const { return itemNamed(root.get(), name); }

    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
    }

    static QString accessibleName(QObject* object)
    {
        return QQmlProperty(object, QStringLiteral("Accessible.name"), qmlContext(object)).read().toString();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    LogCapture log;
    AppNavigator navigator {defaults};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// The main view with one page that has a view model of its own.
const char* const mainViewScene = R"(
    import QtQuick
    import Tarvik
    MainView {
        pages: ({"Statistics": statisticsPage})
        Component {
            id: statisticsPage
            Item {
                objectName: "statisticsPage"
                property QtObject viewModel: QtObject { objectName: "statisticsViewModel" }
            }
        }
    })";

class MainViewTest : public QmlSceneTest {
protected:
    void SetUp() override
    {
        QmlSceneTest::SetUp();
        load(mainViewScene, QSize(1200, 800));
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
    QPointer<QObject> firstModel = root->findChild<QObject*>(QStringLiteral("statisticsViewModel"));
    ASSERT_TRUE(firstModel);
    // Choosing the page shown again keeps it.
    navigator.show(SidebarItem::statistics);
    EXPECT_TRUE(firstModel);

    navigator.show(SidebarItem::history);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstModel.isNull(); }, 10000));
    navigator.show(SidebarItem::statistics);
    QObject* secondModel = root->findChild<QObject*>(QStringLiteral("statisticsViewModel"));
    EXPECT_TRUE(secondModel);
    EXPECT_NE(secondModel, firstModel.data());
}

TEST_F(MainViewTest, TheSetupGuideSheetStaysOpenOnAnOutsideClickAndReopensWithNewContent)
{
    navigator.showSetupGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->property("visible").toBool() && sheetContent(); }, 10000));
    QPointer<QQuickItem> first = sheetContent();

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(sheet()->property("visible").toBool());
    EXPECT_TRUE(navigator.showsSetupGuide());

    // The guide ending itself clears the flag and closes the sheet.
    QMetaObject::invokeMethod(first, "finished");
    EXPECT_FALSE(navigator.showsSetupGuide());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet()->property("visible").toBool() && first.isNull(); }, 10000));

    navigator.showSetupGuide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet()->property("visible").toBool() && sheetContent(); }, 10000));
    EXPECT_NE(sheetContent(), first.data());
    // Closing the sheet itself clears the flag as well.
    QMetaObject::invokeMethod(sheet(), "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !navigator.showsSetupGuide(); }, 10000));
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

class PageTabHeaderTest : public QmlSceneTest {
protected:
    void SetUp() override
    {
        QmlSceneTest::SetUp();
        load(tabHeaderScene, QSize(720, 160));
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
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    AppNavigator navigator {defaults};
    MainWindow window(navigator);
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
