#include "Utilities/TextMetrics.h"

#include <gtest/gtest.h>

TEST(TextMetrics, CutsKeepUserVisibleCharactersWhole)
{
    const QString flag = QString::fromUtf8("\U0001F1F3\U0001F1F4"); // one flag, two code points
    const QString accented = QStringLiteral("e\u0301"); // one character, two code points
    const QString text = flag + "ab" + accented;

    EXPECT_EQ(TextMetrics::graphemeCount(text), 4);
    EXPECT_EQ(TextMetrics::graphemes(text), (QStringList {flag, "a", "b", accented}));
    struct Case {
        qsizetype count;
        QString first;
        QString last;
    };
    const std::vector<Case> cases = {
        {-1, "", ""},    {0, "", ""},     {1, flag, accented}, {3, flag + "ab", "ab" + accented},
        {4, text, text}, {9, text, text},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextMetrics::firstGraphemes(text, c.count), c.first) << c.count;
        EXPECT_EQ(TextMetrics::lastGraphemes(text, c.count), c.last) << c.count;
    }
    EXPECT_TRUE(TextMetrics::graphemes(QString()).isEmpty());
    EXPECT_EQ(TextMetrics::lastGraphemes(QString(), 3), "");
}

TEST(TextMetrics, WordsAreCountedBetweenRunsOfWhiteSpaceOnly)
{
    struct Case {
        const char* what;
        QString text;
        qsizetype words;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"only white space", " \t\n", 0},
        {"two spaces, a tab, a trailing newline", "one  two\tthree\n", 3},
        {"spaces around one word", "  word  ", 1},
        {"joined by an em dash", QStringLiteral("well\u2014said"), 1},
        {"hyphenated", "well-known", 1},
        {"a lone comma is a word", "yes , no", 3},
        {"no-break and ideographic spaces", QStringLiteral("a\u00A0b\u3000c"), 3},
        {"line and paragraph separators, next line", QStringLiteral("a\u2028b\u2029c\u0085d"), 4},
        {"vertical tab, form feed, carriage return", "a\vb\fc\rd", 4},
        {"zero-width space does not separate", QStringLiteral("a\u200Bb"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextMetrics::wordCount(c.text), c.words) << c.what;
    }
}
