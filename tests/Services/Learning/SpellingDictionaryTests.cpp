#include "Services/Learning/SpellingDictionary.h"

#include <gtest/gtest.h>

TEST(SpellingDictionary, DictionariesOfALanguage)
{
    struct Case {
        QString language;
        QStringList available;
        QStringList preferred;
        QStringList expected;
    };
    const std::vector<Case> cases {
        {"no", {"en_US", "nb", "nn"}, {}, {"nb"}},
        {"no", {"en_US", "nn_NO"}, {}, {"nn_NO"}},
        {"no", {"en_US", "nb_NO", "nn_NO"}, {}, {"nb_NO"}},
        {" NO ", {"nb_NO"}, {}, {"nb_NO"}},
        {"en", {"en_GB", "en_US", "en"}, {}, {"en_GB"}},
        {"en", {"de-DE", "en-AU"}, {}, {"en-AU"}},
        {"en-us", {"en_US"}, {}, {}},
        {"fi", {"en_US", "nb_NO"}, {}, {}},
        {"auto", {"en_US", "nb_NO", "de_DE"}, {"nb_NO", "fr_FR", "en_US"}, {"nb_NO", "en_US"}},
        {"", {"en_US", "nb_NO"}, {"nb_NO"}, {"nb_NO"}},
        {"auto", {"en_US"}, {"nb_NO"}, {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(SpellingDictionary::dictionaries(test.language, test.available, test.preferred), test.expected)
            << test.language.toStdString();
    }
}

TEST(SpellingDictionary, LocaleNamesTakeTheCheckersForm)
{
    EXPECT_EQ(SpellingDictionary::dictionaryName("nb-NO"), "nb_NO");
    EXPECT_EQ(SpellingDictionary::dictionaryName("nb_NO.UTF-8@euro"), "nb_NO");
    EXPECT_EQ(SpellingDictionary::dictionaryName("en_US.UTF-8"), "en_US");
    EXPECT_EQ(SpellingDictionary::dictionaryName("sr@latin"), "sr");
    EXPECT_EQ(SpellingDictionary::dictionaryName("en"), "en");
    // "auto" compares names exactly, so only converted locale names find the dictionaries.
    EXPECT_EQ(SpellingDictionary::dictionaries(
                  "auto", {"en_US", "nb_NO"},
                  {SpellingDictionary::dictionaryName("en-US"), SpellingDictionary::dictionaryName("nb-NO")}),
              (QStringList {"en_US", "nb_NO"}));
}

TEST(SpellingDictionary, TheInstalledDictionariesKnowWordsAndPhrases)
{
    struct Case {
        QString text;
        QString language;
        bool known;
    };
    const std::vector<Case> cases {
        {"there", "en", true},          {"hello,", "en", true},       {"kubernetis", "en", false},
        {"their house", "en", true},    {"their hosue", "en", false}, {"--", "en", false},
        {"2024", "en", false},          {"hus", "no", true},          {"ikke", "NO", true},
        {"huset er stort", "no", true}, {"there", "fi", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(SpellingDictionary::contains(test.text, test.language), test.known) << test.text.toStdString();
    }
}
