#include "Services/Companion/WrittenText.h"

#include <QStringList>
#include <functional>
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

namespace {

// Sentences long enough that a comparison finds them again after a difference.
QString sentence(int number)
{
    return QStringLiteral("Sentence number %1 talks about the weather and the harbour today.").arg(number);
}

QString sentences(const std::function<QString(int)>& inserted)
{
    QStringList parts;
    for (int number = 1; number <= 8; ++number) {
        parts.append(inserted(number) + sentence(number));
    }
    return parts.join(' ');
}

}

TEST(WrittenTextTest, AddedFindsWhatTheNewTextAdds)
{
    struct Case {
        const char* name;
        QString old;
        QString current;
        QString added;
    };
    const QString house = "the cat sat on the mat by the door of the house";
    const std::vector<Case> cases = {
        {"two words between two", "hello world", "hello big bright world", "big bright"},
        {"letter changed inside a word", house, QString(house).replace("cat", "cot"), "cot"},
        {"letters inserted inside a word", "see you tomorow", "see you tomorrow", "tomorrow"},
        {"empty new text", "hello world", "", ""},
        {"equal texts", "hello world", "hello world", ""},
        {"shortened", "hello big world", "hello world", ""},
        {"appended", "hello", "hello there", "there"},
        {"from nothing", "", "  all new  ", "all new"},
        {"rest differs, counted to the end", "alpha beta", "alpha gamma delta", "gamma delta"},
        {"rest of old kept at the end", "alpha omega", "alpha beta gamma omega", "beta gamma"},
        {"passage inside long text", sentences([](int) { return QString(); }),
         sentences([](int number) { return number == 3 ? QStringLiteral("Meanwhile, ") : QString(); }), "Meanwhile,"},
        {"at most six passages", sentences([](int) { return QString(); }),
         sentences([](int number) { return QStringLiteral("Extra%1 ").arg(QChar('A' + number)); }),
         "ExtraB\n\nExtraC\n\nExtraD\n\nExtraE\n\nExtraF\n\nExtraG"},
        {"repeats once", sentences([](int) { return QString(); }),
         sentences([](int number) { return number % 3 == 0 ? QStringLiteral("Indeed, ") : QString(); }), "Indeed,"},
        {"surrogate pairs stay whole", "smile 😀 here", "smile 😃 here", "😃 here"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(WrittenText::added(test.old, test.current), test.added) << test.name;
    }
}

TEST(WrittenTextTest, AddedIsCutToFourThousandCharactersAsTheUserSeesThem)
{
    const QString accented = QString::fromUtf8("e\u0301");
    EXPECT_EQ(WrittenText::added("", accented.repeated(4500)), accented.repeated(4000));
}
