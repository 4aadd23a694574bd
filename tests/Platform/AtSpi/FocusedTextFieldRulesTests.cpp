#include "Platform/AtSpi/FocusedTextField.h"

#include <gtest/gtest.h>

namespace {

struct PlaceholderCase {
    const char* name;
    QString value;
    std::optional<QString> label;
    bool isPlaceholder;
};

}

TEST(FocusedTextFieldRulesTest, APlaceholderIsAShortValueThatOnlyRepeatsALabel)
{
    const QString long121 = QString(121, QLatin1Char('a'));
    const std::vector<PlaceholderCase> cases {
        {"the search hint", QStringLiteral("Search"), QStringLiteral("Search"), true},
        {"case and a zero-width space", QStringLiteral("Add a comment\u200B"), QStringLiteral("add a COMMENT"), true},
        {"blanks and invisibles on both", QStringLiteral(" \uFEFFMessage\n"), QStringLiteral("\u2060Message "), true},
        {"no label", QStringLiteral("Search"), std::nullopt, false},
        {"other text", QStringLiteral("Searching"), QStringLiteral("Search"), false},
        {"empty value", QStringLiteral(" \u200B"), QStringLiteral(""), false},
        {"121 units is the user's text", long121, long121, false},
        {"120 units may still be a hint", long121.left(120), long121.left(120), true},
    };
    for (const PlaceholderCase& example : cases) {
        EXPECT_EQ(FocusedTextField::isPlaceholder(example.value, example.label), example.isPlaceholder) << example.name;
    }
}

TEST(FocusedTextFieldRulesTest, FontNamesAreMonospacedByTheirMarkersInAnyCase)
{
    for (const char* name : {"DejaVu Sans Mono", "MONACO", "Fira Code", "Courier New", "JetBrains Mono NL",
                             "Liberation Mono", "Terminus (TTF) terminal", "Fixedsys"}) {
        EXPECT_TRUE(FocusedTextField::isMonospacedFontName(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"DejaVu Sans", "Noto Serif", "Cantarell", ""}) {
        EXPECT_FALSE(FocusedTextField::isMonospacedFontName(QString::fromUtf8(name))) << name;
    }
}

TEST(FocusedTextFieldRulesTest, OnlyAMissingInterfaceMeansNothingWasWritten)
{
    EXPECT_EQ(FocusedTextField::insertionAttempt(AtSpiCallStatus::answered), WritingInsertionAttempt::written);
    EXPECT_EQ(FocusedTextField::insertionAttempt(AtSpiCallStatus::unsupported), WritingInsertionAttempt::notAttempted);
    EXPECT_EQ(FocusedTextField::insertionAttempt(AtSpiCallStatus::failed), WritingInsertionAttempt::uncertain);
    EXPECT_EQ(FocusedTextField::insertionAttempt(AtSpiCallStatus::gone), WritingInsertionAttempt::uncertain);
}
