#include "Utilities/HorizontalSpace.h"

#include <gtest/gtest.h>

TEST(HorizontalSpaceTest, TrimsSpacesAndTabsButKeepsLineBreaks)
{
    const std::vector<std::pair<QString, QString>> cases {
        {" \t a b \t ", "a b"},
        {"\u00a0\u3000word\u2009", "word"},
        {"\nword\n", "\nword\n"},
        {" \n word", "\n word"},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(HorizontalSpace::trimmed(text), expected) << text.toStdString();
    }
}
