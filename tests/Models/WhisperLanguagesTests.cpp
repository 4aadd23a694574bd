#include "Models/WhisperLanguages.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(WhisperLanguagesTest, HoldsTheHundredLanguagesOncePerCodeInNameOrder)
{
    const auto& languages = WhisperLanguages::all();
    ASSERT_EQ(languages.size(), 100u);
    QSet<QString> codes;
    for (std::size_t index = 0; index < languages.size(); ++index) {
        codes.insert(languages[index].code);
        if (index > 0) {
            EXPECT_LT(languages[index - 1].name, languages[index].name) << languages[index].code.toStdString();
        }
    }
    EXPECT_EQ(codes.size(), 100);
    EXPECT_EQ(languages.front().code, "af");
    EXPECT_EQ(languages.front().name, "Afrikaans");
    EXPECT_EQ(languages.back().code, "yo");
    EXPECT_EQ(languages.back().name, "Yoruba");
}

TEST(WhisperLanguagesTest, NamesTheCodesTheWhisperWay)
{
    const std::pair<const char*, const char*> named[] = {
        {"jw", "Javanese"},  {"my", "Myanmar"}, {"ht", "Haitian Creole"}, {"nn", "Nynorsk"},
        {"no", "Norwegian"}, {"tl", "Tagalog"}, {"yue", "Cantonese"},     {"haw", "Hawaiian"},
    };
    for (const auto& [code, name] : named) {
        EXPECT_EQ(WhisperLanguages::name(QString::fromLatin1(code)), QString::fromLatin1(name)) << code;
    }
    EXPECT_FALSE(WhisperLanguages::name("jv"));
    EXPECT_FALSE(WhisperLanguages::name("EN"));
    EXPECT_FALSE(WhisperLanguages::name("auto"));
}
