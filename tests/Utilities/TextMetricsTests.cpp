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
