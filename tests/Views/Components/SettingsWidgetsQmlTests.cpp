#include "Support/QmlSceneFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class SettingsWidgetsTest : public QmlSceneFixture { };

}

TEST_F(SettingsWidgetsTest, ARadioButtonActsOnAClickInTheGapAndKeepsItsLookUnlessTheCallerChangesIt)
{
    load(R"(
        import QtQuick
        import Tarvik
        Item {
            property int clicks: 0
            SettingsRadioButton { objectName: "radio"; title: "Dark"; onClicked: parent.clicks += 1 }
        })",
         QSize(200, 60));
    QQuickItem* radio = item(QStringLiteral("radio"));
    ASSERT_TRUE(radio);
    // Between the 18-wide ring and the title, 8 apart.
    const QPoint gap = radio->mapToScene(QPointF(18 + 4, radio->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, gap);
    EXPECT_EQ(root->property("clicks").toInt(), 1);
    EXPECT_FALSE(radio->property("isSelected").toBool());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SettingsWidgetsTest, AGrantedPermissionShowsTheCheckMarkAndNoButton)
{
    load(R"(
        import QtQuick
        import Tarvik
        Item {
            property int enables: 0
            property bool granted: true
            SettingsPermissionItem {
                width: 420
                icon: "mic.fill"; title: "Microphone"; desc: "Hears what you dictate."
                isGranted: parent.granted
                onEnableClicked: parent.enables += 1
            }
        })",
         QSize(440, 100));
    EXPECT_TRUE(item(QStringLiteral("permissionGranted"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("permissionEnable"))->isVisible());

    root->setProperty("granted", false);
    EXPECT_FALSE(item(QStringLiteral("permissionGranted"))->isVisible());
    click(item(QStringLiteral("permissionEnable")));
    EXPECT_EQ(root->property("enables").toInt(), 1);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SettingsWidgetsTest, ASectionSpansItsColumnOnlyWhenItStartsWithAHeader)
{
    load(R"(
        import QtQuick
        import Tarvik
        Column {
            width: 600
            spacing: 16
            SettingsSection {
                objectName: "plain"
                Text { text: "Only a line of text" }
            }
            SettingsSection {
                objectName: "headed"
                SettingsSectionHeader { icon: "gearshape"; title: "Appearance"; subtitle: "How Tarvik looks" }
                Text { text: "Only a line of text" }
            }
        })",
         QSize(600, 300));
    const qreal plain = item(QStringLiteral("plain"))->width();
    EXPECT_LT(plain, 300);
    EXPECT_GT(plain, 48);
    EXPECT_EQ(item(QStringLiteral("headed"))->width(), 600);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SettingsWidgetsTest, ATabCentresItsCardsAndLetsHeadedOnesSpanItsColumn)
{
    load(R"(
        import QtQuick
        import Tarvik
        SettingsTabContent {
            width: 600; height: 300
            SettingsSection {
                objectName: "headed"
                SettingsSectionHeader { icon: "gearshape"; title: "Appearance"; subtitle: "How Tarvik looks" }
            }
            SettingsSection {
                objectName: "plain"
                Text { text: "Only a line of text" }
            }
        })",
         QSize(600, 300));
    QQuickItem* headed = item(QStringLiteral("headed"));
    QQuickItem* plain = item(QStringLiteral("plain"));
    EXPECT_EQ(headed->width(), 600 - 2 * 24);
    EXPECT_EQ(headed->mapToScene(QPointF(0, 0)), QPointF(24, 24));
    const QPointF plainCentre = plain->mapToScene(QPointF(plain->width() / 2, 0));
    EXPECT_NEAR(plainCentre.x(), 300, 1);
    EXPECT_EQ(plainCentre.y(), 24 + headed->height() + 16);
    EXPECT_EQ(warnings(), QStringList());
}
