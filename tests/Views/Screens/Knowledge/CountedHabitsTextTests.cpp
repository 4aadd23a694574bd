#include "EnglishInUtc.h"
#include "Services/Learning/HandBuiltStyle.h"
#include "Views/Screens/Knowledge/CountedHabitsText.h"

#include <gtest/gtest.h>

using namespace HandBuiltStyle;

namespace {

MeasuredLevel counted(const StyleContext& context, qint64 messages, const QDateTime& lastSeen = now,
                      std::optional<QString> name = std::nullopt)
{
    MeasuredLevel result = level(context, {}, lastSeen);
    result.messages = messages;
    result.name = std::move(name);
    return result;
}

MeasuredLevel person(const QString& key, const QDateTime& lastSeen, std::optional<QString> name = std::nullopt)
{
    return counted(StyleContext::ofPerson(key), 3, lastSeen, std::move(name));
}

QStringList titles(const std::vector<CountedHabitsText::Row>& rows)
{
    QStringList result;
    for (const CountedHabitsText::Row& row : rows) {
        result.append(row.title);
    }
    return result;
}

class CountedHabitsTextTest : public testing::Test {
protected:
    EnglishInUtc english;
};

}

TEST_F(CountedHabitsTextTest, RowsListAllWritingThenKindsOfFieldByMessagesThenPeopleMostRecentFirst)
{
    MeasuredLevel stray = counted(StyleContext {StyleContext::Level::surface, std::nullopt, std::nullopt}, 40);
    const MeasuredStyle measured = style({
        person("b", daysAgo(2), "Bo"),
        counted(StyleContext::ofSurface(InterfaceSurface::singleLine), 5),
        person("a", daysAgo(2), "Anna"),
        counted(StyleContext::ofSurface(InterfaceSurface::document), 5),
        counted(all, 30),
        stray,
        person("c", daysAgo(1), "Cleo"),
        counted(StyleContext::ofSurface(InterfaceSurface::chat), 5),
        counted(StyleContext::ofSurface(InterfaceSurface::code), 9),
    });
    EXPECT_EQ(titles(CountedHabitsText::rows(measured, now, 10)),
              QStringList({"All your writing", "Code editors", "Chat and message boxes", "Documents and notes",
                           "Single-line fields", "Cleo", "Anna", "Bo"}))
        << "a kind of field stored without its kind gives no row; equal counts go by the kind's stored name";
    EXPECT_EQ(titles(CountedHabitsText::rows(measured, now, 2)),
              QStringList({"All your writing", "Code editors", "Chat and message boxes", "Documents and notes",
                           "Single-line fields", "Cleo", "Anna"}));
}

TEST_F(CountedHabitsTextTest, APersonWithoutASafeNameIsSomeoneYouWriteTo)
{
    struct Case {
        const char* why;
        std::optional<QString> name;
        const char* title;
    };
    const Case cases[] = {
        {"a plain name", "Anna Berg", "Anna Berg"},
        {"no name", std::nullopt, "Someone you write to"},
        {"an empty name", "", "Someone you write to"},
        {"longer than 40 characters", QString(41, QLatin1Char('a')), "Someone you write to"},
        {"an e-mail address", "anna@example.com", "Someone you write to"},
        {"a web address", "https://example.com", "Someone you write to"},
        {"six digits in a row", "Anna 123456", "Someone you write to"},
        {"a colon", "Re: lunch", "Someone you write to"},
    };
    for (const Case& testCase : cases) {
        const MeasuredStyle measured = style({person("p", now, testCase.name)});
        const std::vector<CountedHabitsText::Row> rows = CountedHabitsText::rows(measured, now, 6);
        ASSERT_EQ(rows.size(), 1u) << testCase.why;
        EXPECT_EQ(rows[0].title, testCase.title) << testCase.why;
        EXPECT_EQ(rows[0].accessibilityPlace, QStringLiteral("for ") + testCase.title) << testCase.why;
    }
}

TEST_F(CountedHabitsTextTest, EachRowWordsItsHabitsItsCountsAndItsPlace)
{
    MeasuredLevel everything =
        level(all, {{"language", {{"en", 8}}}, {"en.greeting", {{"none", 8}}}, {"en.length", {{"short", 8}}}});
    everything.messages = 1;
    const MeasuredLevel chatLevel = counted(StyleContext::ofSurface(InterfaceSurface::chat), 12, daysAgo(1));
    const MeasuredStyle measured = style({everything, chatLevel, person("k", daysAgo(3), "Kari")});
    const std::vector<CountedHabitsText::Row> rows = CountedHabitsText::rows(measured, now, 6);
    ASSERT_EQ(rows.size(), 3u);

    EXPECT_EQ(rows[0].habits, "Writes English, no greeting, short.") << "only the first letter is raised";
    EXPECT_EQ(rows[0].detail, "Counted from 1 message, last today");
    EXPECT_EQ(rows[0].accessibilityPlace, "for all your writing");
    EXPECT_EQ(rows[1].habits, "Nothing that differs from the rest of your writing yet.");
    EXPECT_EQ(rows[1].detail, "Counted from 12 messages, last yesterday");
    EXPECT_EQ(CountedHabitsText::forgetHelp(rows[1]),
              "Forget the habits counted in chat. Those messages still count toward all your writing.");
    EXPECT_EQ(CountedHabitsText::forgetLabel(rows[2]), "Forget the habits counted for Kari");
    EXPECT_EQ(rows[2].habits, "Nothing that differs from the rest of your writing yet.");

    const std::vector<CountedHabitsText::Row> bare = CountedHabitsText::rows(style({counted(all, 0)}), now, 6);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].habits, "Nothing settled yet.");
    EXPECT_EQ(bare[0].detail, "Counted from 0 messages, last today");
}
