#include "Models/AppTheme.h"
#include "Support/QmlSceneFixture.h"
#include "Theme/Palette.h"

#include <QColor>
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ThemedControlsTest : public QmlSceneFixture { };

}

TEST_F(ThemedControlsTest, TextControlsAreDrawnInTheThemesCardAndTextColours)
{
    const char* const controls[] = {"TVTextField", "TVTextArea", "TVComboBox"};
    for (const char* appearance : {"Dark", "Light"}) {
        defaults.setValue(QString::fromLatin1(appThemeKey), QString::fromLatin1(appearance));
        const Palette& colors = *theme.colors();
        for (const char* control : controls) {
            const QByteArray scene = QByteArray("import Tarvik\n") + control + " {}";
            load(scene.constData(), QSize(240, 80));
            ASSERT_TRUE(root) << control;
            const auto* background = root->property("background").value<QQuickItem*>();
            ASSERT_TRUE(background) << control;
            EXPECT_EQ(background->property("color").value<QColor>(), colors.bgCard()) << appearance << ' ' << control;
        }
        load("import Tarvik\nTVTextField { text: \"sk-test\" }", QSize(240, 40));
        EXPECT_EQ(root->property("color").value<QColor>(), colors.textPrimary()) << appearance;
    }
    EXPECT_EQ(warnings(), QStringList());
}

// A control's help shows on a card of the theme while the pointer rests on it, not in the
// toolkit's pale yellow.
TEST_F(ThemedControlsTest, AHoveredButtonsHelpShowsInTheThemesTooltip)
{
    for (const char* appearance : {"Dark", "Light"}) {
        defaults.setValue(QString::fromLatin1(appThemeKey), QString::fromLatin1(appearance));
        const Palette& colors = *theme.colors();
        load(R"(
            import QtQuick
            import Tarvik
            Item {
                TVButtonGhost {
                    objectName: "finishLater"
                    y: 80
                    text: "Finish later"
                    helpText: "Home offers the rest of this guide until you finish it."
                }
            })",
             QSize(320, 140));
        QQuickItem* button = item(QStringLiteral("finishLater"));
        ASSERT_TRUE(button);
        QTest::mouseMove(&window, button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
        QQuickItem* tip = awaitShown(QStringLiteral("toolTip"));
        ASSERT_TRUE(tip) << appearance;
        EXPECT_EQ(tip->property("text").toString(),
                  QStringLiteral("Home offers the rest of this guide until you finish it."));
        EXPECT_EQ(tip->property("color").value<QColor>(), colors.bgCard()) << appearance;
        EXPECT_LT(tip->mapToScene({0, tip->height()}).y(), button->mapToScene({0, 0}).y()) << "above the button";
        const auto* label = tip->childItems().value(0);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("color").value<QColor>(), colors.textPrimary());
        const QFont font = label->property("font").value<QFont>();
        EXPECT_EQ(font.family(), Typography::caption().family());
        EXPECT_EQ(font.pixelSize(), Typography::caption().pixelSize());
    }
    EXPECT_EQ(warnings(), QStringList());
}
