#include "Support/TemporaryFolder.h"
#include "Theme/DesktopColorScheme.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class FixedColorScheme : public DesktopColorScheme {
public:
    std::optional<bool> dark;
    std::optional<bool> prefersDark() const override { return dark; }
};

class ThemeTest : public ::testing::Test {
protected:
    void store(const QString& raw) { defaults.setValue(QString::fromLatin1(appThemeKey), raw); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    FixedColorScheme desktop;
};

}

TEST_F(ThemeTest, StoredChoiceReadsAsItsCaseAndAnythingElseAsSystem)
{
    EXPECT_EQ(currentAppTheme(defaults), AppTheme::system) << "missing";
    const std::pair<const char*, AppTheme> cases[] = {
        {"Dark", AppTheme::dark},    {"Light", AppTheme::light},  {"System", AppTheme::system},
        {"light", AppTheme::system}, {"Sepia", AppTheme::system},
    };
    for (const auto& [raw, expected] : cases) {
        store(QString::fromLatin1(raw));
        EXPECT_EQ(currentAppTheme(defaults), expected) << raw;
    }
}

TEST_F(ThemeTest, ActiveThemeIsTheChoiceOrUnderSystemTheDesktop)
{
    EXPECT_EQ(activeTheme(AppTheme::light, true), TarvikTheme::light);
    EXPECT_EQ(activeTheme(AppTheme::dark, false), TarvikTheme::dark);
    EXPECT_EQ(activeTheme(AppTheme::system, true), TarvikTheme::dark);
    EXPECT_EQ(activeTheme(AppTheme::system, false), TarvikTheme::light);
}

TEST_F(ThemeTest, PaletteTakesTheValuesOfTheAppearance)
{
    Theme theme(&defaults, &desktop);
    EXPECT_EQ(theme.darkColors()->bgApp(), QColor(0x10, 0x12, 0x11));
    EXPECT_EQ(theme.lightColors()->bgApp(), QColor(0xF1, 0xF2, 0xEF));

    const QColor softDark = theme.darkColors()->brandAccentSoft();
    EXPECT_EQ(softDark.rgb(), qRgb(0xB6, 0x8B, 0x7C));
    EXPECT_NEAR(softDark.alphaF(), 0.14, 1e-4);
    const QColor softLight = theme.lightColors()->brandAccentSoft();
    EXPECT_EQ(softLight.rgb(), qRgb(0x99, 0x68, 0x5A));
    EXPECT_NEAR(softLight.alphaF(), 0.10, 1e-4);
    EXPECT_EQ(theme.darkColors()->accentSuccess(), theme.lightColors()->accentSuccess()) << "fixed";

    desktop.dark = true;
    store(QStringLiteral("Light"));
    EXPECT_FALSE(theme.isDark()) << "forced light on a dark desktop";
    EXPECT_EQ(theme.colors()->bgApp(), QColor(0xF1, 0xF2, 0xEF));
    EXPECT_EQ(theme.colors()->textPrimary(), QColor(0x1B, 0x21, 0x1D));
}

TEST_F(ThemeTest, FollowsTheDesktopUnderSystemAndAnnouncesEachChange)
{
    desktop.dark = true;
    Theme theme(&defaults, &desktop);
    QSignalSpy changes(&theme, &Theme::activeThemeChanged);
    EXPECT_EQ(theme.activeTheme(), TarvikTheme::dark) << "nothing stored: the desktop";

    desktop.dark = false;
    emit desktop.changed();
    EXPECT_EQ(theme.activeTheme(), TarvikTheme::light);
    EXPECT_EQ(changes.count(), 1);

    store(QStringLiteral("Dark"));
    EXPECT_EQ(theme.activeTheme(), TarvikTheme::dark);
    EXPECT_EQ(changes.count(), 2);
    desktop.dark = true;
    emit desktop.changed();
    EXPECT_EQ(changes.count(), 2) << "no change while forced";
}

TEST_F(ThemeTest, WithoutADesktopPreferenceTheApplicationPaletteDecides)
{
    Theme theme(&defaults, &desktop);
    const bool paletteIsDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    EXPECT_EQ(theme.isDark(), paletteIsDark);
}
