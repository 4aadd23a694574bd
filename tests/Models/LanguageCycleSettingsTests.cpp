#include "Models/LanguageCycleSettings.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class LanguageCycleSettingsTest : public testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

}

TEST(LanguageCycleCodesTest, TrimsDropsEmptyPiecesAndExactRepeatsInOrder)
{
    EXPECT_EQ(LanguageCycleSettings::codes(QStringLiteral("en, no,,EN,no")), (QStringList {"en", "no", "EN"}));
    EXPECT_EQ(LanguageCycleSettings::codes(QStringLiteral(" no , en,no")), (QStringList {"no", "en"}));
    EXPECT_EQ(LanguageCycleSettings::codes(QStringLiteral(" ,\n,")), QStringList {});
}

TEST(LanguageCycleNextTest, WrapsAndStartsFromTheFirstForAnUnlistedLanguage)
{
    const QStringList selection {"en", "no"};
    struct Case {
        const char* current;
        std::optional<QString> expected;
    };
    for (const Case& c : {Case {"en", "no"}, Case {"no", "en"}, Case {"auto", "en"}, Case {"de", "en"}}) {
        EXPECT_EQ(LanguageCycleSettings::nextLanguage(QString::fromLatin1(c.current), selection), c.expected)
            << c.current;
    }
    EXPECT_FALSE(LanguageCycleSettings::nextLanguage(QStringLiteral("no"), {"no"}));
    EXPECT_FALSE(LanguageCycleSettings::nextLanguage(QStringLiteral("no"), {}));
}

TEST_F(LanguageCycleSettingsTest, WithoutASelectionTheKeyCyclesOnlyTheActiveLanguage)
{
    store.setValue(LanguageCycleSettings::transcriptionLanguageKey, QStringLiteral("no"));
    const QString active = LanguageCycleSettings::activeLanguage(store);
    EXPECT_EQ(LanguageCycleSettings::selectedLanguageCodes(active, store), QStringList {"no"});

    store.remove(LanguageCycleSettings::transcriptionLanguageKey);
    EXPECT_EQ(LanguageCycleSettings::activeLanguage(store), QStringLiteral("auto"));
}

TEST_F(LanguageCycleSettingsTest, SavingCleansTheSelectionBeforeStoringIt)
{
    LanguageCycleSettings::saveSelectedLanguageCodes({" en", "no ", "", "en"}, store);

    EXPECT_EQ(store.stringValue(LanguageCycleSettings::selectedLanguagesKey), QStringLiteral("en,no"));
    EXPECT_EQ(LanguageCycleSettings::selectedLanguageCodes(QStringLiteral("auto"), store), (QStringList {"en", "no"}));
}

TEST(LanguageCycleDisplayNameTest, NamesCodesInEnglishOrShowsTheCodeWhenTheLocaleDataHasNoName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"auto", "Auto-detect"},
        {"no", "Norwegian"},
        {"yue", "Cantonese"},
        {"en", "English"},
        // A name that equals its code is still a name; a code without one is shown in capitals.
        {"fon", "Fon"},
        {"qq", "QQ"},
        {"xx", "XX"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(LanguageCycleSettings::displayName(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
    }
}
