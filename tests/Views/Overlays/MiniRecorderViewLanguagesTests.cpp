#include "Models/LanguageCycleSettings.h"
#include "Models/WhisperLanguages.h"
#include "Views/Overlays/MiniRecorderViewFixture.h"

namespace {

class MiniRecorderViewLanguagesTest : public MiniRecorderViewTest {
protected:
    void setStored(const QString& language, const QString& recent)
    {
        defaults.setValue(LanguageCycleSettings::transcriptionLanguageKey, language);
        defaults.setValue(LanguageCycleSettings::recentLanguagesKey, recent);
    }
};

}

TEST_F(MiniRecorderViewLanguagesTest, ChoosingALanguageStoresItAndPutsItFirstAmongTheRecentOnes)
{
    struct Case {
        const char* name;
        const char* recent;
        const char* chosen;
        const char* expectedRecent;
    };
    const Case cases[] = {
        {"pushes the oldest out", "en,de,fr,es,it", "no", "no,en,de,fr,es"},
        {"moves a known one to the front", "en,de,no", "no", "no,en,de"},
        {"keeps codes outside the table", "xx,en", "de", "de,xx,en"},
        {"starts the list", "", "fr", "fr"},
        {"auto-detect leaves the list as it was", "en,de", "auto", "en,de"},
    };
    for (const Case& c : cases) {
        setStored(QStringLiteral("en"), QString::fromLatin1(c.recent));
        pill->setLanguage(QString::fromLatin1(c.chosen));
        EXPECT_EQ(pill->transcriptionLanguage(), QString::fromLatin1(c.chosen)) << c.name;
        EXPECT_EQ(pill->recentLanguagesString(), QString::fromLatin1(c.expectedRecent)) << c.name;
    }
}

TEST_F(MiniRecorderViewLanguagesTest, QuickChoicesAreAtMostSixTableCodesCurrentFirstThenRecentThenDefaults)
{
    struct Case {
        const char* name;
        const char* language;
        const char* recent;
        QStringList expected;
    };
    const Case cases[] = {
        {"current language, then defaults", "en", "", {"en", "es", "fr", "de", "hi", "pt"}},
        {"auto is never offered", "auto", "", {"en", "es", "fr", "de", "hi", "pt"}},
        {"after auto-detect the recent ones lead", "auto", "no,sv", {"no", "sv", "en", "es", "fr", "de"}},
        {"codes outside the table are skipped", "no", "xx,EN,,ja", {"no", "ja", "en", "es", "fr", "de"}},
        {"a current code outside the table is skipped", "qq", "", {"en", "es", "fr", "de", "hi", "pt"}},
    };
    for (const Case& c : cases) {
        setStored(QString::fromLatin1(c.language), QString::fromLatin1(c.recent));
        EXPECT_EQ(pill->quickLanguageCodes(), c.expected) << c.name;
    }
    setStored(QStringLiteral("no"), QStringLiteral("xx,EN,,ja"));
    EXPECT_EQ(pill->recentLanguageCodes(), (QStringList {"xx", "EN", "ja"}));
}

TEST_F(MiniRecorderViewLanguagesTest, TheChipAndItsTooltipNameTheCurrentLanguage)
{
    EXPECT_EQ(pill->languageChip().symbol, "globe");
    EXPECT_EQ(pill->languageChip().text, "Auto");
    EXPECT_EQ(pill->languageChip().helpText, "Language: detected as you speak.");

    setStored(QStringLiteral("jw"), QString());
    EXPECT_EQ(pill->languageChip().text, "JW");
    EXPECT_EQ(pill->languageChip().helpText, "Language: Javanese. Speaking another language may give the wrong text.");

    setStored(QStringLiteral("qq"), QString());
    EXPECT_EQ(pill->spokenLanguageHelpText(), "Language: qq. Speaking another language may give the wrong text.");
    EXPECT_EQ(pill->spokenLanguageDisplayName("auto"), "Auto-detect");
    EXPECT_EQ(pill->spokenLanguageDisplayName("yue"), "Cantonese");
}

TEST_F(MiniRecorderViewLanguagesTest, TheMenuOffersAutoDetectQuickChoicesMoreLanguagesAndClearRecents)
{
    setStored(QStringLiteral("en"), QString());
    EXPECT_EQ(titles(pill->languageMenu()),
              (QStringList {"Auto-detect", "—", "English", "Spanish", "French", "German", "Hindi", "Portuguese", "—",
                            "More languages"}));
    EXPECT_TRUE(checkedTitles(pill->languageMenu()).isEmpty());

    pill->trigger(itemTitled(pill->languageMenu(), "German"));
    EXPECT_EQ(pill->transcriptionLanguage(), "de");
    EXPECT_EQ(titles(pill->languageMenu()).mid(2, 2), (QStringList {"German", "English"}));
    ASSERT_EQ(titles(pill->languageMenu()).last(), "Clear recents");

    pill->trigger(itemTitled(pill->languageMenu(), "Clear recents"));
    EXPECT_EQ(pill->recentLanguagesString(), "");
    EXPECT_EQ(pill->transcriptionLanguage(), "de");
    EXPECT_FALSE(titles(pill->languageMenu()).contains("Clear recents"));

    pill->trigger(itemTitled(pill->languageMenu(), "Auto-detect"));
    EXPECT_EQ(pill->transcriptionLanguage(), "auto");
}

TEST_F(MiniRecorderViewLanguagesTest, MoreLanguagesListsTheWholeTableInOrder)
{
    const QList<RecorderMenuItem> menu = pill->moreLanguagesMenu();
    const auto& table = WhisperLanguages::all();
    ASSERT_EQ(std::size_t(menu.size()), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        EXPECT_EQ(menu[qsizetype(index)].title, table[index].name);
        EXPECT_EQ(menu[qsizetype(index)].value, table[index].code);
    }
    pill->trigger(itemTitled(menu, "Yoruba"));
    EXPECT_EQ(pill->transcriptionLanguage(), "yo");
    EXPECT_EQ(pill->recentLanguagesString(), "yo");
}

TEST_F(MiniRecorderViewLanguagesTest, TheAnnouncementNamesTheAnnouncedCodeOrElseTheStoredLanguage)
{
    setStored(QStringLiteral("yue"), QString());
    EXPECT_EQ(pill->languageFeedbackName(), "Cantonese");
    pill->setLanguageFeedbackCode(QStringLiteral("qq"));
    EXPECT_EQ(pill->languageFeedbackName(), "QQ");
    pill->setLanguageFeedbackCode(QStringLiteral("auto"));
    EXPECT_EQ(pill->languageFeedbackName(), "Auto-detect");
}
