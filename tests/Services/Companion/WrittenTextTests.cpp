#include "Services/Companion/WrittenText.h"

#include <gtest/gtest.h>

TEST(WrittenTextTest, WordCountCountsRunsOfNonSpaceCharacters)
{
    const std::vector<std::pair<QString, qsizetype>> cases {
        {QString(), 0},
        {QStringLiteral(" \n\t "), 0},
        {QStringLiteral("one"), 1},
        {QStringLiteral("  two   words  "), 2},
        {QStringLiteral("line\nbreaks\r\nsplit"), 3},
        {QStringLiteral("non\u00a0breaking"), 2},
        {QStringLiteral("don't stop—ever 😀"), 3},
    };
    for (const auto& [text, words] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(WrittenText::wordCount(text), words);
    }
}
