#include "Services/Learning/LearningAnalyzer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Traits = std::map<StyleTrait, bool>;

std::optional<bool> traitOf(const QString& text, StyleTrait trait)
{
    const Traits values = LearningAnalyzer::traitValues(text);
    const auto found = values.find(trait);
    return found == values.end() ? std::nullopt : std::optional<bool>(found->second);
}

QString words(int count, const QString& separatorAfterFirst = QStringLiteral(" "))
{
    QStringList parts;
    for (int index = 0; index < count; ++index) {
        parts.append(QStringLiteral("word"));
    }
    return parts.first() + separatorAfterFirst + parts.mid(1).join(QLatin1Char(' '));
}

struct TraitCase {
    QString text;
    std::optional<bool> expected;
};

void expectTrait(StyleTrait trait, const std::vector<TraitCase>& cases)
{
    for (const TraitCase& testCase : cases) {
        EXPECT_EQ(traitOf(testCase.text, trait), testCase.expected) << testCase.text.toStdString();
    }
}

}

TEST(LearningAnalyzerTraits, TextWithoutWordsShowsNoHabit)
{
    EXPECT_TRUE(LearningAnalyzer::traitValues("").empty());
    EXPECT_TRUE(LearningAnalyzer::traitValues(" \n\t ").empty());
}

TEST(LearningAnalyzerTraits, FinalPeriodNeedsTwoWordsAndAPlainEnding)
{
    expectTrait(StyleTrait::finalPeriod,
                {
                    {"Thanks.", std::nullopt},
                    {"See you soon.", true},
                    {"See you soon", false},
                    {"Meet at 10", false},
                    {"See you soon..", false},
                    {"Wait for it...", false},
                    {"See you soon?", std::nullopt},
                    {"See you soon!", std::nullopt},
                    {"See you soon…", std::nullopt},
                    {"(see you soon)", std::nullopt},
                    {"See you \"soon\"", std::nullopt},
                    {"  See you soon.\n\n", true},
                });
}

TEST(LearningAnalyzerTraits, InitialCapitalSkipsTheWordIAndWordsInCapitals)
{
    expectTrait(StyleTrait::initialCapital,
                {
                    {"i think so", false},
                    {"I think so", std::nullopt},
                    {"I'm here", std::nullopt},
                    {"I’ll go", std::nullopt},
                    {"NASA called", std::nullopt},
                    {"OK then", std::nullopt},
                    {"A note", true},
                    {"a note", false},
                    {"Éclair time", true},
                    {"éclair time", false},
                    {"2 notes", std::nullopt},
                    {"«Hello» there", std::nullopt},
                    {"\n  hello there", false},
                });
}

TEST(LearningAnalyzerTraits, ParagraphsAreJudgedFromFortyWords)
{
    expectTrait(StyleTrait::paragraphBreaks,
                {
                    {words(39, "\n"), std::nullopt},
                    {words(40, "\n"), true},
                    {words(40, "\r\n"), true},
                    {words(40), false},
                    {"\n\n" + words(40) + "\n\n", false},
                });
}

TEST(LearningAnalyzerTraits, BulletListsNeedTwoListLinesOrMoreThanTwoLines)
{
    expectTrait(StyleTrait::bulletLists,
                {
                    {"- milk\n- eggs", true},
                    {"• milk\r\n* eggs\u2028– bread", true},
                    {"  - milk\n\t- eggs  ", true},
                    {"one\ntwo\nthree", false},
                    {"one line", std::nullopt},
                    {"- milk\nand eggs", std::nullopt},
                    {"- milk\nand eggs\nand bread", false},
                    {"1. first\n2) second", true},
                    {"10. tenth\n11. eleventh", true},
                    {"1.first\n2.second\nthird", false},
                    {"100. first\n200. second\nthird", false},
                    {"— item\n— item\nthird", false},
                    {"-milk\n-eggs\nbread", false},
                    {"- milk\n\n\n- eggs", true},
                });
}

TEST(LearningAnalyzerTraits, SurroundingWhiteSpaceChangesNothing)
{
    const QString text = "- Milk\n- eggs\n- bread.";
    EXPECT_EQ(LearningAnalyzer::traitValues(text), LearningAnalyzer::traitValues("\n \t" + text + " \n\n"));
    EXPECT_EQ(LearningAnalyzer::traitValues(text),
              (Traits {{StyleTrait::finalPeriod, true}, {StyleTrait::bulletLists, true}}));
}
