#include "FakeLanguageIdentifier.h"
#include "Services/Learning/StyleMeasureLanguage.h"
#include "Utilities/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

const QString fourWords = QStringLiteral("Vi ses i morgen");

}

TEST(StyleMeasureLanguage, HintsArePreferredLanguagesThenTheGivenOneNormalisedWithoutRepeats)
{
    const QStringList preferred {"nb-NO", "nb", "en-US", "en", "C"};
    EXPECT_EQ(StyleMeasure::languageHints(QStringLiteral("nn"), preferred), QStringList({"no", "en", "c"}));
    EXPECT_EQ(StyleMeasure::languageHints(QStringLiteral("de_DE"), preferred), QStringList({"no", "en", "c", "de"}));
    EXPECT_EQ(StyleMeasure::languageHints(QStringLiteral("auto"), {}), QStringList());
    EXPECT_EQ(StyleMeasure::languageHints(std::nullopt, {"", " ", "sv"}), QStringList({"sv"}));
}

TEST(StyleMeasureLanguage, TheGuessDecidesWhenItIsSureEnough)
{
    struct Case {
        const char* label;
        std::optional<LanguageIdentifier::Guess> guess;
        std::optional<QString> language;
    };
    const std::vector<Case> cases = {
        {"Nynorsk counts as Norwegian", LanguageIdentifier::Guess {"nn", 0.8}, QStringLiteral("no")},
        {"a region is dropped", LanguageIdentifier::Guess {"zh-Hant", 0.99}, QStringLiteral("zh")},
        {"exactly sure enough", LanguageIdentifier::Guess {"en", 0.75}, QStringLiteral("en")},
        {"not sure enough", LanguageIdentifier::Guess {"en", 0.74}, std::nullopt},
        {"a code that normalises to nothing", LanguageIdentifier::Guess {"-", 1.0}, std::nullopt},
        {"no guess", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const FakeLanguageIdentifier identifier(c.guess);
        EXPECT_EQ(StyleMeasure::language(fourWords, {}, identifier), c.language) << c.label;
    }
}

TEST(StyleMeasureLanguage, ThreeWordsAreNeverGivenALanguage)
{
    const FakeLanguageIdentifier identifier(LanguageIdentifier::Guess {"en", 1.0});
    EXPECT_EQ(StyleMeasure::language(QStringLiteral("  see you tomorrow \n"), {}, identifier), std::nullopt);
    EXPECT_EQ(identifier.questions, 0);
}

TEST(StyleMeasureLanguage, TheIdentifierReadsTheFirstTwoThousandCharactersWithNormalisedHints)
{
    const FakeLanguageIdentifier identifier(LanguageIdentifier::Guess {"en", 0.9});
    // Each "e" with its combining accent is one character a reader sees.
    QString text;
    for (int i = 0; i < 1500; ++i) {
        text += QStringLiteral("e\u0301 ");
    }
    StyleMeasure::language(text, {"nb-NO", "auto", "en", "no"}, identifier);
    EXPECT_EQ(TextMetrics::graphemeCount(identifier.askedText), 2000);
    EXPECT_TRUE(text.startsWith(identifier.askedText));
    EXPECT_EQ(identifier.askedHints, QStringList({"no", "en"}));
}
