#include "Utilities/TextDiff.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using Operation = TextDiff::Operation;
using TextDiff::align;
using TextDiff::tokenize;

QStringList textsOf(const std::vector<TextToken>& tokens)
{
    QStringList texts;
    for (const TextToken& token : tokens) {
        texts.append(token.text);
    }
    return texts;
}

std::vector<TextToken> words(qsizetype count, const QString& word = QStringLiteral("w"))
{
    QStringList text;
    for (qsizetype index = 0; index < count; ++index) {
        text.append(word);
    }
    return tokenize(text.join(QLatin1Char(' ')));
}

}

TEST(TextDiff, WordsAreRunsOfNonWhiteSpaceWithTheirPlaceInTheText)
{
    const auto tokens = tokenize(QStringLiteral("Hello, world!"));
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, "Hello,");
    EXPECT_EQ(tokens[0].key, "hello");
    EXPECT_EQ(tokens[0].range, (IndexRange {0, 6}));
    EXPECT_EQ(tokens[1].text, "world!");
    EXPECT_EQ(tokens[1].key, "world");
    EXPECT_EQ(tokens[1].range, (IndexRange {7, 13}));

    // Tabs, line breaks (CR LF is one character), no-break spaces and runs of spaces separate
    // words like one space.
    const QString spaced = QStringLiteral("  one\ttwo\r\nthree\u00A0four\u2028five   ");
    EXPECT_EQ(textsOf(tokenize(spaced)), (QStringList {"one", "two", "three", "four", "five"}));
    EXPECT_TRUE(tokenize(QString()).empty());
    EXPECT_TRUE(tokenize(QStringLiteral(" \n\t\u3000 ")).empty());

    // A word's place counts UTF-16 units, and a character of several code points stays whole.
    const auto emoji = tokenize(QStringLiteral("👍🏽 ok"));
    ASSERT_EQ(emoji.size(), 2u);
    EXPECT_EQ(emoji[0].range, (IndexRange {0, 4}));
    EXPECT_EQ(emoji[1].range, (IndexRange {5, 7}));
}

TEST(TextDiff, KeysLoseOnlyTheOuterEdgePunctuationAndCase)
{
    const struct {
        QString word;
        QString key;
        QString bareText;
    } cases[] = {
        {"«Oslo»", "oslo", "Oslo"},   {"(e.g.)", "e.g", "e.g"},
        {"don't", "don't", "don't"},  {"'tis", "tis", "tis"},
        {"...", "...", "..."},        {"--", "--", "--"},
        {"„Ja…“", "ja", "Ja"},        {"#tag/@you-too", "#tag/@you-too", "#tag/@you-too"},
        {"ÉCOLE!", "école", "ÉCOLE"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(TextDiff::key(example.word), example.key) << example.word.toStdString();
        const auto tokens = tokenize(example.word);
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].bareText(), example.bareText) << example.word.toStdString();
    }
    EXPECT_EQ(TextDiff::phraseKey(QStringLiteral("  New  York, ")), "new york");
    EXPECT_EQ(TextDiff::phraseKey(QStringLiteral(" \n ")), "");
}

TEST(TextDiff, AlignmentFindsTheShortestScriptAndBreaksTiesDiagonalThenRemovalThenInsertion)
{
    const auto e = Operation::equal;
    const auto s = Operation::substitute;
    const auto r = Operation::remove;
    const auto i = Operation::insert;
    const struct {
        const char* a;
        const char* b;
        bool exact;
        std::vector<Operation> script;
    } cases[] = {
        {"Oslo", "oslo", true, {s(0, 0)}},
        {"Oslo", "oslo", false, {e(0, 0)}},
        // Two substitutions cost as much as a removal and an insertion: the diagonal wins.
        {"x y", "y x", false, {s(0, 0), s(1, 1)}},
        {"a b c", "a c", false, {e(0, 0), r(1), e(2, 1)}},
        {"a c", "a b c", false, {e(0, 0), i(1), e(1, 2)}},
        {"", "a b c", false, {i(0), i(1), i(2)}},
        {"a b", "", false, {r(0), r(1)}},
        // Equally short: substitute-then-remove against remove-then-substitute; the trace from the
        // ends takes the diagonal first, so the removal comes first in reading order.
        {"a b", "c", false, {r(0), s(1, 0)}},
        // Insert-first against remove-first: traced from the ends, the removal is taken there.
        {"a b a", "b a b", false, {i(0), e(0, 1), e(1, 2), r(2)}},
        {"", "", false, {}},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(align(tokenize(example.a), tokenize(example.b), example.exact), example.script)
            << example.a << " → " << example.b;
    }
}

TEST(TextDiff, ComposedAndDecomposedWordsAreTheSame)
{
    const QString composed = QStringLiteral("caf\u00E9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    ASSERT_NE(composed, decomposed);

    const auto left = tokenize(composed + QStringLiteral(" au lait"));
    const auto right = tokenize(decomposed + QStringLiteral(" au lait"));
    for (const bool exact : {true, false}) {
        EXPECT_EQ(align(left, right, exact),
                  (std::vector<Operation> {Operation::equal(0, 0), Operation::equal(1, 1), Operation::equal(2, 2)}));
        EXPECT_TRUE(TextDiff::contains(left, tokenize(decomposed.toUpper()), false));
    }
    EXPECT_EQ(TextDiff::key(decomposed), TextDiff::key(composed));
    EXPECT_TRUE(TextDiff::same(composed, decomposed));
    EXPECT_EQ(left[0], (TextToken {decomposed, TextDiff::key(decomposed), {0, 4}}));
    EXPECT_EQ(right[0].text, decomposed) << "the token keeps the text as written";
}

TEST(TextDiff, AlignmentGivesNothingPastSixHundredWordsOnEitherSide)
{
    const auto limit = words(600);
    const auto over = words(601);
    EXPECT_EQ(align(limit, limit, true).size(), 600u);
    EXPECT_EQ(TextDiff::distance(limit, words(600, QStringLiteral("v")), false), 600);
    EXPECT_TRUE(align(over, limit, true).empty());
    EXPECT_TRUE(align(tokenize(QStringLiteral("w")), over, false).empty());
    EXPECT_EQ(TextDiff::distance(over, tokenize(QStringLiteral("other")), false), 0);
}

TEST(TextDiff, DistanceCountsTheWordEdits)
{
    EXPECT_EQ(TextDiff::distance(tokenize("the cat sat"), tokenize("The dog sat down"), false), 2);
    EXPECT_EQ(TextDiff::distance(tokenize("the cat sat"), tokenize("The dog sat down"), true), 3);
}

TEST(TextDiff, EditSpansGroupEachRunOfChanges)
{
    const auto a = tokenize(QStringLiteral("we met at the cafe on monday"));
    const auto b = tokenize(QStringLiteral("we met in the new cafe monday"));
    EXPECT_EQ(TextDiff::editSpans(align(a, b, false)),
              (std::vector<TextDiff::EditSpan> {{{2, 3}, {2, 3}}, {{4, 6}, {4, 6}}}));

    // Pure insertions and removals at either end have one empty side.
    EXPECT_EQ(TextDiff::editSpans(align(tokenize("b"), tokenize("a b c"), false)),
              (std::vector<TextDiff::EditSpan> {{{0, 0}, {0, 1}}, {{1, 1}, {2, 3}}}));
    EXPECT_EQ(TextDiff::editSpans(align(tokenize("a b c"), tokenize("b"), false)),
              (std::vector<TextDiff::EditSpan> {{{0, 1}, {0, 0}}, {{2, 3}, {1, 1}}}));
    EXPECT_TRUE(TextDiff::editSpans({}).empty());
    EXPECT_TRUE(TextDiff::editSpans(align(tokenize("same words"), tokenize("Same words"), false)).empty());
}

TEST(TextDiff, LocateFindsTheLatestBestApproximateFit)
{
    const struct {
        const char* needle;
        const char* haystack;
        IndexRange range;
        double similarity;
    } cases[] = {
        {"the quick fox", "we saw the quik fox today", {2, 5}, 2.0 / 3.0},
        {"a", "a x a", {2, 3}, 1.0},
        {"a b", "x y z", {1, 3}, 0.0},
        {"Hello world", "well, hello, World! again", {1, 3}, 1.0},
    };
    for (const auto& example : cases) {
        const auto found = TextDiff::locate(tokenize(example.needle), tokenize(example.haystack));
        ASSERT_TRUE(found) << example.needle;
        EXPECT_EQ(found->range, example.range) << example.needle;
        EXPECT_DOUBLE_EQ(found->similarity, example.similarity) << example.needle;
    }

    EXPECT_FALSE(TextDiff::locate({}, tokenize("a b")));
    EXPECT_FALSE(TextDiff::locate(tokenize("a"), {}));
    EXPECT_FALSE(TextDiff::locate(words(601), words(700)));
    EXPECT_FALSE(TextDiff::locate(words(3), words(1201)));
    EXPECT_TRUE(TextDiff::locate(words(600), words(1200)));
}

TEST(TextDiff, ContainsMatchesAContiguousPhrase)
{
    const auto text = tokenize(QStringLiteral("Hello, World! How are you?"));
    EXPECT_FALSE(TextDiff::contains(text, tokenize("world"), true));
    EXPECT_TRUE(TextDiff::contains(text, tokenize("world"), false));
    EXPECT_TRUE(TextDiff::contains(text, tokenize("\"World\""), true)) << "edge punctuation does not count";
    EXPECT_TRUE(TextDiff::contains(text, tokenize("are you"), false));
    EXPECT_FALSE(TextDiff::contains(text, tokenize("how you"), false));
    EXPECT_FALSE(TextDiff::contains(text, {}, false));
    EXPECT_FALSE(TextDiff::contains(tokenize("are"), tokenize("are you"), false));
}
