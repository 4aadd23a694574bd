#include "Models/LanguageSelection.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

StoredLanguages storedTexts(const char* active, const char* selected, const char* recent = "")
{
    return {QString::fromLatin1(active), QString::fromLatin1(selected), QString::fromLatin1(recent)};
}

}

// Found by the test's messages through the type's namespace.
static void PrintTo(const StoredLanguages& stored, std::ostream* out)
{
    *out << "{" << stored.active.toStdString() << " | " << stored.selected.toStdString() << " | "
         << stored.recent.toStdString() << "}";
}

TEST(LanguageSelectionTest, RecentCodesSplitAtCommasDroppingOnlyEmptyPieces)
{
    EXPECT_EQ(LanguageSelection::recentLanguageCodes(QStringLiteral(" en,,en")), (QStringList {" en", "en"}));
    EXPECT_EQ(LanguageSelection::recentLanguageCodes(QString()), QStringList {});
}

TEST(LanguageSelectionTest, TogglingAddsAtTheEndAndRemovesAllButTheLastLanguage)
{
    struct Case {
        const char* name;
        StoredLanguages before;
        const char* code;
        StoredLanguages after;
    };
    const Case cases[] = {
        {"nothing stored starts from the active language", storedTexts("auto", ""), "en",
         storedTexts("auto", "auto,en")},
        {"added at the end", storedTexts("auto", "auto,en"), "no", storedTexts("auto", "auto,en,no")},
        {"the last one is kept", storedTexts("en", "en"), "en", storedTexts("en", "en")},
        {"the fallback one is kept", storedTexts("auto", ""), "auto", storedTexts("auto", "")},
        {"an inactive one goes, the rest stays", storedTexts("en", "en,no", "de"), "no", storedTexts("en", "en", "de")},
        {"the active one goes and the first left is promoted", storedTexts("no", "en,no", "no,de"), "no",
         storedTexts("en", "en", "en,no,de")},
        {"an untidy list is stored tidied", storedTexts("en", " en,,en,no"), "de", storedTexts("en", "en,no,de")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageSelection::toggleLanguageSelection(c.before, QString::fromLatin1(c.code)), c.after) << c.name;
    }
}

TEST(LanguageSelectionTest, OnlyASelectedLanguageBecomesActiveAndAutoIsNeverRecent)
{
    struct Case {
        const char* name;
        StoredLanguages before;
        const char* code;
        StoredLanguages after;
    };
    const Case cases[] = {
        {"made active and newest", storedTexts("en", "en,no", "en"), "no", storedTexts("no", "en,no", "no,en")},
        {"already active moves to the front", storedTexts("en", "en,no", "no,en"), "en",
         storedTexts("en", "en,no", "en,no")},
        {"not selected", storedTexts("en", "en,no", "en"), "de", storedTexts("en", "en,no", "en")},
        {"auto leaves the recent list", storedTexts("en", "auto,en", "en"), "auto",
         storedTexts("auto", "auto,en", "en")},
        {"the active language is the fallback selection", storedTexts("de", "", ""), "de", storedTexts("de", "", "de")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageSelection::selectActiveLanguage(c.before, QString::fromLatin1(c.code)), c.after) << c.name;
    }
}

TEST(LanguageSelectionTest, TheRecentListKeepsTheFiveNewestOnceEach)
{
    QString recent;
    for (const char* code : {"en", "no", "de", "auto", "fr", "sv", "no", "it"}) {
        recent = LanguageSelection::updateRecentLanguages(recent, QString::fromLatin1(code));
    }
    EXPECT_EQ(recent, QStringLiteral("it,no,sv,fr,de"));
}

TEST(LanguageSelectionTest, WritingStoresOnlyTheTextsThatChanged)
{
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    const StoredLanguages before = StoredLanguages::read(defaults);
    EXPECT_EQ(before, storedTexts("auto", "", ""));

    StoredLanguages after = before;
    after.selected = QStringLiteral("auto,en");
    after.write(before, defaults);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("selectedTranscriptionLanguages")), QStringLiteral("auto,en"));
    EXPECT_FALSE(defaults.persistedValue(QStringLiteral("transcriptionLanguage")));
    EXPECT_FALSE(defaults.persistedValue(QStringLiteral("recentTranscriptionLanguages")));
    EXPECT_EQ(StoredLanguages::read(defaults), after);
}
