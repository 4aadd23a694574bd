#include "Utilities/CharacterProperties.h"

#include <gtest/gtest.h>

TEST(CharacterProperties, JudgesOneCharacterAsAReaderSeesIt)
{
    struct Case {
        QString character;
        bool letter;
        bool number;
        bool uppercase;
    };
    const std::vector<Case> cases = {
        {"a", true, false, false},       {"A", true, false, true},  {"E\u0301", true, false, true},
        {"e\u0301", true, false, false}, {"ǅ", true, false, false}, {"Ⅻ", true, true, true},
        {"7", false, true, false},       {"½", false, true, false}, {"٣", false, true, false},
        {"ß", true, false, false},       {"ẞ", true, false, true},  {"中", true, false, false},
        {".", false, false, false},      {"", false, false, false},
    };
    for (const Case& testCase : cases) {
        const std::string name = testCase.character.toStdString();
        EXPECT_EQ(CharacterProperties::isLetter(testCase.character), testCase.letter) << name;
        EXPECT_EQ(CharacterProperties::isNumber(testCase.character), testCase.number) << name;
        EXPECT_EQ(CharacterProperties::isUppercase(testCase.character), testCase.uppercase) << name;
    }
}

TEST(CharacterProperties, LineBreaksAreTheNewlineCharacters)
{
    for (const char16_t unit : {u'\n', u'\v', u'\f', u'\r', u'\u0085', u'\u2028', u'\u2029'}) {
        EXPECT_TRUE(CharacterProperties::isLineBreak(QChar(unit))) << int(unit);
    }
    for (const char16_t unit : {u' ', u'\t', u'\u00A0', u'a'}) {
        EXPECT_FALSE(CharacterProperties::isLineBreak(QChar(unit))) << int(unit);
    }
}
