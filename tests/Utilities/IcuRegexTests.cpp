#include "Utilities/IcuRegex.h"

#include <gtest/gtest.h>

TEST(IcuRegex, EscapedPatternMatchesEveryPunctuationMarkLiterally)
{
    const QString punctuation = QStringLiteral(R"(!"#$%&'()*+,-./:;<=>?@[\]^_`{|}~)");
    const auto literal =
        IcuRegex::compile(QStringLiteral("^") + IcuRegex::escapedPattern(punctuation) + QStringLiteral("$"));
    ASSERT_TRUE(literal.has_value());
    EXPECT_TRUE(literal->findsMatch(punctuation));
    EXPECT_FALSE(literal->findsMatch(QString(punctuation).replace(QLatin1Char('.'), QLatin1Char('x'))));
}

TEST(IcuRegex, EscapedTemplateInsertsDollarsAndBackslashesAsTyped)
{
    const auto word = IcuRegex::compile(QStringLiteral("(word)"));
    ASSERT_TRUE(word.has_value());
    const QString replacement = QStringLiteral(R"($1 \d $ \)");
    EXPECT_EQ(word->replaceAll(QStringLiteral("a word here"), IcuRegex::escapedTemplate(replacement)),
              QStringLiteral("a ") + replacement + QStringLiteral(" here"));
    EXPECT_EQ(word->replaceAll(QStringLiteral("a word"), QStringLiteral("[$1]")), QStringLiteral("a [word]"));
}

TEST(IcuRegex, PatternThatDoesNotCompileGivesNothing)
{
    EXPECT_FALSE(IcuRegex::compile(QStringLiteral("(unclosed")).has_value());
    EXPECT_FALSE(IcuRegex::compile(QStringLiteral(R"(\k)")).has_value());
}

TEST(IcuRegex, TextOutsideTheBasicPlaneSurvivesReplacement)
{
    const auto letterA = IcuRegex::compile(QStringLiteral("a"), Qt::CaseInsensitive);
    ASSERT_TRUE(letterA.has_value());
    EXPECT_EQ(letterA->replaceAll(QStringLiteral("😀 A 𝄞 a"), QStringLiteral("b")), QStringLiteral("😀 b 𝄞 b"));
}

TEST(IcuRegex, AllMatchesGivesEachMatchWithItsGroups)
{
    const auto pair = IcuRegex::compile(QStringLiteral(R"((\w+)=(\d+)?)"));
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->allMatches(QStringLiteral("a=1, b=, 😀c=22")),
              (QList<QStringList> {{"a=1", "a", "1"}, {"b=", "b", ""}, {"c=22", "c", "22"}}));
    EXPECT_TRUE(pair->allMatches(QStringLiteral("none")).isEmpty());
}
