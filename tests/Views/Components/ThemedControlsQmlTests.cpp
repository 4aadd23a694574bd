#include "Models/AppTheme.h"
#include "Support/QmlSceneFixture.h"
#include "Theme/Palette.h"

#include <QColor>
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
