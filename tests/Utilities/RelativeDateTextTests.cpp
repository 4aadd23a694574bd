#include "Utilities/RelativeDateText.h"

#include <gtest/gtest.h>

namespace {

struct RelativeCase {
    const char* name;
    QDateTime date;
    const char* shortText;
    const char* namedText;
};

}

TEST(RelativeDateTextTest, TellsTheLargestWholeUnitInBothStyles)
{
    using RelativeDateText::Style;
    const QDateTime now(QDate(2026, 3, 18), QTime(15, 30));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const RelativeCase cases[] = {
        {"same moment", now, "0 sec. ago", "now"},
        {"seconds", now.addSecs(-42), "42 sec. ago", "42 seconds ago"},
        {"minutes", now.addSecs(-5 * 60 - 59), "5 min. ago", "5 minutes ago"},
        {"hours", now.addSecs(-3 * 3600), "3 hr. ago", "3 hours ago"},
        {"a day", now.addDays(-1), "1 day ago", "yesterday"},
        {"six days", now.addDays(-6).addSecs(-3600), "6 days ago", "6 days ago"},
        {"ten days are a week", now.addDays(-10), "1 wk. ago", "last week"},
        {"two weeks", now.addDays(-15), "2 wk. ago", "2 weeks ago"},
        {"a month", now.addMonths(-1), "1 mo. ago", "last month"},
        {"not quite a month", now.addMonths(-1).addSecs(60), "3 wk. ago", "3 weeks ago"},
        {"two years", now.addYears(-2).addDays(-40), "2 yr. ago", "2 years ago"},
        {"to come", now.addSecs(5 * 60), "in 5 min.", "in 5 minutes"},
    };
    for (const RelativeCase& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(RelativeDateText::text(example.date, now, Style::shortNumeric, english), example.shortText);
        EXPECT_EQ(RelativeDateText::text(example.date, now, Style::namedFull, english), example.namedText);
    }
}

TEST(RelativeDateTextTest, SpeaksTheGivenLanguageAndEnglishForTheCLocale)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(15, 30));
    EXPECT_EQ(RelativeDateText::text(now.addDays(-1), now, RelativeDateText::Style::shortNumeric, QLocale::c()),
              "1 day ago");
    EXPECT_EQ(
        RelativeDateText::text(now.addDays(-1), now, RelativeDateText::Style::namedFull, QLocale(QLocale::German)),
        "gestern");
}
