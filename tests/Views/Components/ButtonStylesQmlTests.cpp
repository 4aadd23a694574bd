#include "Support/TemporaryFolder.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/TarvikQml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The three button styles side by side on the light content colour, offscreen.
class ButtonStylesTest : public testing::Test {
protected:
    void SetUp() override
    {
        defaults.setValue(QString::fromLatin1(appThemeKey), QStringLiteral("Light"));
        Theme::install(&theme);
        TarvikQml::prepare(engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Tarvik
            Rectangle {
                width: 360; height: 80
                color: Theme.colors.bgContent
                Row {
                    x: 10; y: 10; spacing: 10
                    TVButtonPrimary { objectName: "primary"; text: "Save" }
                    TVButtonSecondary { objectName: "secondary"; text: "Cancel" }
                    TVButtonGhost { objectName: "ghost"; text: "More" }
                }
            })",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(360, 80);
        root->setParentItem(window.contentItem());
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++frames; });
        window.show();
        ASSERT_TRUE(drawn());
    }

    void TearDown() override { Theme::install(nullptr); }

    bool drawn()
    {
        const int before = frames;
        window.update();
        return QTest::qWaitFor([&] { return frames > before; }, 5000);
    }

    QQuickItem* button(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // A point inside the button's fill, clear of its label and its rounded corner.
    QPoint fillOf(QQuickItem* item) const { return item->mapToScene(QPointF(5, item->height() / 2)).toPoint(); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    int frames = 0;
};

}

TEST_F(ButtonStylesTest, PressedPrimaryAndSecondaryDimWhileTheGhostTakesTheHoverFill)
{
    QQuickItem* primary = button("primary");
    QQuickItem* secondary = button("secondary");
    QQuickItem* ghost = button("ghost");
    ASSERT_TRUE(primary && secondary && ghost);
    EXPECT_NEAR(primary->height(), QFontMetricsF(Typography::bodyMedium()).height() + 20, 1);

    QImage image = window.grabWindow();
    EXPECT_EQ(image.pixelColor(fillOf(primary)).rgb(), theme.lightColors()->accentPrimary().rgb());
    EXPECT_EQ(image.pixelColor(fillOf(secondary)).rgb(), theme.lightColors()->bgHover().rgb());
    EXPECT_EQ(image.pixelColor(fillOf(ghost)).rgb(), theme.lightColors()->bgContent().rgb()) << "clear";

    for (QQuickItem* item : {primary, secondary}) {
        QTest::mousePress(&window, Qt::LeftButton, {}, centreOf(item));
        ASSERT_TRUE(drawn());
        EXPECT_DOUBLE_EQ(item->opacity(), 0.8) << item->objectName().toStdString();
        QTest::mouseRelease(&window, Qt::LeftButton, {}, centreOf(item));
        ASSERT_TRUE(drawn());
        EXPECT_DOUBLE_EQ(item->opacity(), 1.0);
    }

    QTest::mousePress(&window, Qt::LeftButton, {}, centreOf(ghost));
    ASSERT_TRUE(drawn());
    image = window.grabWindow();
    EXPECT_DOUBLE_EQ(ghost->opacity(), 1.0);
    EXPECT_EQ(image.pixelColor(fillOf(ghost)).rgb(), theme.lightColors()->bgHover().rgb());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centreOf(ghost));
}
