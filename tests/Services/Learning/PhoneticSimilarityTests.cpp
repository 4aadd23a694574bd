#include "Services/Learning/PhoneticSimilarity.h"

#include <gtest/gtest.h>

using PhoneticSimilarity::fold;
using PhoneticSimilarity::similarity;
using PhoneticSimilarity::skeleton;

TEST(PhoneticSimilarity, FoldingKeepsOnlyPlainLettersAndNumbers)
{
    struct Case {
        QString word;
        QString folded;
    };
    const std::vector<Case> cases = {
        {"Café", "cafe"},
        {"cafe\u0301", "cafe"},
        {"Straße", "strasse"},
        {"STRAẞE", "strasse"},
        {"Ærø", "aero"},
        {"Œuvre", "oeuvre"},
        {"Łódź", "lodz"},
        {"Đorđe", "dorde"},
        {"Oslo.", "oslo"},
        {"don't", "dont"},
        {"e-mail", "email"},
        {"Ｔａｒｖｉｋ１２", "tarvik12"},
        {"İstanbul", "istanbul"},
        // Only width is folded among the compatibility forms: a superscript stays.
        {"x²", "x²"},
        // Full case folding spells out the letters of the "fi" ligature.
        {"ﬁne", "fine"},
        {"한국어", "한국어"},
        {"!!!", ""},
        {"", ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(fold(testCase.word).toStdString(), testCase.folded.toStdString()) << testCase.word.toStdString();
    }
}

TEST(PhoneticSimilarity, SkeletonsKeepConsonantClassesAndALeadingVowel)
{
    struct Case {
        QString folded;
        QString skeleton;
    };
    const std::vector<Case> cases = {
        {"smith", "SNT"}, {"smyth", "SNT"}, {"there", "Tr"},    {"their", "Tr"}, {"whether", "FTr"}, {"katie", "KT"},
        {"caty", "KT"},   {"night", "NKT"}, {"knight", "KNKT"}, {"anna", "AN"},  {"hanna", "N"},     {"tat", "TT"},
        {"tt", "T"},      {"he", ""},       {"back", "BK"},     {"jazz", "jS"},  {"r2d2", "r2T2"},   {"", ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(skeleton(testCase.folded).toStdString(), testCase.skeleton.toStdString())
            << testCase.folded.toStdString();
    }
}

TEST(PhoneticSimilarity, ScoresTheBetterOfSpellingAndDiscountedSound)
{
    struct Case {
        QString first;
        QString second;
        double score;
    };
    const std::vector<Case> cases = {
        {"Café", "cafe", 1},
        {"Oslo", "Oslo.", 1},
        {"Straße", "strasse", 1},
        {"Ærø", "aero", 1},
        {"Smith", "Smyth", 0.9},
        {"there", "their", 0.9},
        {"whether", "weather", 0.9},
        {"Katie", "Caty", 0.9},
        {"night", "knight", 5.0 / 6.0},
        {"Anna", "Hanna", 0.8},
        {"he", "hi", 0.5},
        {"tat", "tt", 2.0 / 3.0},
        {"!!!", "!!!", 0},
        {"", "", 0},
        {"", "word", 0},
    };
    for (const Case& testCase : cases) {
        EXPECT_DOUBLE_EQ(similarity(testCase.first, testCase.second), testCase.score)
            << testCase.first.toStdString() << " / " << testCase.second.toStdString();
        EXPECT_DOUBLE_EQ(similarity(testCase.second, testCase.first), testCase.score) << "either order";
    }
}

TEST(PhoneticSimilarity, DifferentFoldedWordsNeverScoreOne)
{
    EXPECT_LT(similarity("there", "thére s"), 1);
    EXPECT_LT(similarity("Smith", "Smyth"), 1);
}

TEST(PhoneticSimilarity, EditDistanceCountsUserPerceivedCharacters)
{
    EXPECT_EQ(PhoneticSimilarity::levenshtein({}, {"a", "b", "c"}), 3);
    EXPECT_EQ(PhoneticSimilarity::levenshtein({"a", "b", "c"}, {}), 3);
    EXPECT_EQ(PhoneticSimilarity::levenshtein({"k", "i", "t", "t", "e", "n"}, {"s", "i", "t", "t", "i", "n", "g"}), 3);
    EXPECT_DOUBLE_EQ(PhoneticSimilarity::normalizedSimilarity({}, {}), 1);
    // A letter with a spacing vowel sign is two code points but one character, so one substitution.
    EXPECT_DOUBLE_EQ(similarity("a\u0915\u093Fb", "a1b"), 2.0 / 3.0);
}
