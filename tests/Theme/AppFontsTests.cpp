#include "Support/TemporaryFolder.h"
#include "Theme/AppFonts.h"
#include "Theme/FontFaces.h"
#include "Theme/Typography.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QResource>
#include <gtest/gtest.h>

TEST(AppFontsTest, RegistersOtfThenTtfAtTheTopLevelOnceMarkingFirst)
{
    TemporaryFolder folder;
    for (const char* name : {"b.ttf", "a.otf", "c.otf", "notes.txt", "nested/d.otf"}) {
        folder.writeFile(QString::fromLatin1(name), "x");
    }
    QStringList registered;
    AppFonts* fonts = nullptr;
    AppFonts local(folder.path(), [&](const QString& path) {
        EXPECT_TRUE(fonts->hasRegistered()) << "marked before the work";
        registered.append(QFileInfo(path).fileName());
        return -1;
    });
    fonts = &local;
    local.registerFonts();
    local.registerFonts();
    EXPECT_EQ(registered, QStringList({"a.otf", "c.otf", "b.ttf"}));
}

TEST(AppFontsTest, AFileThatFailsIsSkippedAndTheOthersRegister)
{
    TemporaryFolder folder;
    folder.writeFile(QStringLiteral("Broken.otf"), "not a font");
    QFile shipped(QStringLiteral(":/fonts/SourceSans3-Bold.otf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.writeFile(QStringLiteral("SourceSans3-Bold.otf"), shipped.readAll());

    QList<int> ids;
    AppFonts fonts(folder.path(), [&](const QString& path) {
        ids.append(QFontDatabase::addApplicationFont(path));
        return ids.last();
    });
    fonts.registerFonts();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_LT(ids[0], 0) << "the broken file";
    EXPECT_GE(ids[1], 0);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(ids[1]), QStringList({"Source Sans 3"}));
    // The copy goes with the folder; the bundled one serves the other tests.
    QFontDatabase::removeApplicationFont(ids[1]);
}

// Stored compressed, each font would be unpacked into a copy the app keeps in memory as long as it
// runs; stored as they are, they are registered where they lie in the executable.
TEST(AppFontsTest, TheBundledFontsAreStoredAsTheyAre)
{
    const QStringList names = QDir(QString::fromLatin1(AppFonts::bundledFolder)).entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QResource font(QString::fromLatin1(AppFonts::bundledFolder) + QLatin1Char('/') + name);
        EXPECT_EQ(font.compressionAlgorithm(), QResource::NoCompression) << name.toStdString();
    }
}

TEST(AppFontsTest, EveryStyleResolvesToAShippedFamily)
{
    AppFonts::registerBundledFonts();
    const QFont styles[] = {
        Typography::displayLarge(),      Typography::displayMedium(),  Typography::displaySmall(),
        Typography::headlineLarge(),     Typography::headlineMedium(), Typography::headlineSmall(),
        Typography::bodyLarge(),         Typography::bodyMedium(),     Typography::bodySmall(),
        Typography::labelLarge(),        Typography::labelMedium(),    Typography::labelSmall(),
        Typography::caption(),           Typography::captionSmall(),   Typography::captionBold(),
        Typography::statValue(),         Typography::badge(),          Typography::pillLabel(),
        Typography::pillTime(),          Typography::heroName(),       Typography::sectionTitle(),
        Typography::modelName(),         Typography::sidebarLogo(),    Typography::sidebarItem(),
        Typography::sidebarItemActive(), Typography::ui(10),           Typography::uiMedium(10),
        Typography::uiBold(10),
    };
    const QStringList shipped = FontFaces::shippedFamilies();
    for (const QFont& style : styles) {
        const QFontInfo info(style);
        EXPECT_TRUE(shipped.contains(info.family()))
            << style.toString().toStdString() << " drew " << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), style.pixelSize());
    }
    EXPECT_EQ(QFontInfo(Typography::uiBold(14)).weight(), QFont::Bold);
    EXPECT_EQ(QFontInfo(Typography::captionBold()).weight(), QFont::DemiBold);
    EXPECT_EQ(Typography::bodyMedium().pixelSize(), 14);
    EXPECT_EQ(Typography::mono().pixelSize(), 13);
}
