#include "Models/HistoryStatsEntry.h"
#include "Views/Screens/Home/PinnedTimeZone.h"
#include "Views/Screens/Home/WeeklyActivity.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);

HistoryStatsEntry entryAt(const QDateTime& date)
{
    return {QUuid::createUuid(), date, 5, 2};
}

std::vector<WeeklyActivity::Day> week(std::initializer_list<int> counts)
{
    std::vector<WeeklyActivity::Day> days;
    int index = 0;
    for (const int count : counts) {
        days.push_back({QStringLiteral("D%1").arg(index++), count});
    }
    return days;
}

}

TEST(WeeklyActivityTest, SevenLocalDaysEndingTodayCountTheDictationsOfEach)
{
    const PinnedTimeZone zone("America/New_York");
    // Wednesday 18 March 2026, 00:30 in New York: 04:30 in UTC.
    const QDateTime now(QDate(2026, 3, 18), QTime(4, 30), QTimeZone::utc());
    const std::vector<HistoryStatsEntry> entries {
        entryAt(now),
        entryAt(now.addSecs(-20 * 60)), // 00:10 local, still today
        entryAt(now.addSecs(-40 * 60)), // 23:50 local on Tuesday, though Wednesday in UTC
        entryAt(now.addDays(-6)), // Thursday, the first day shown
        entryAt(now.addDays(-7)), // a week ago: not shown
        entryAt(now.addDays(1)), // to come: not today
    };
    const std::vector<WeeklyActivity::Day> expected {{"Thu", 1}, {"Fri", 0}, {"Sat", 0}, {"Sun", 0},
                                                     {"Mon", 0}, {"Tue", 1}, {"Wed", 2}};
    EXPECT_EQ(WeeklyActivity::weeklyData(entries, now, english), expected);

    const std::vector<WeeklyActivity::Day> none = WeeklyActivity::weeklyData({}, now, english);
    ASSERT_EQ(none.size(), 7u);
    EXPECT_EQ(WeeklyActivity::totalThisWeek(none), 0);
}

TEST(WeeklyActivityTest, WeekdayLabelsAreTheFirstThreeCharactersOfTheAbbreviatedName)
{
    const PinnedTimeZone zone("Europe/Oslo");
    const QDateTime thursday(QDate(2026, 3, 19), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(WeeklyActivity::weekdayLabel(thursday, english), "Thu");
    EXPECT_EQ(WeeklyActivity::weekdayLabel(thursday, QLocale(QLocale::German)), "Do.");
    EXPECT_EQ(WeeklyActivity::weekdayLabel(thursday, QLocale(QLocale::French)), "jeu");
}

TEST(WeeklyActivityTest, TheBusiestDayIsTheEarliestOfEqualsAndNoneWithoutDictations)
{
    EXPECT_EQ(WeeklyActivity::mostActiveDay(week({2, 5, 5, 0, 0, 0, 0})), "D1");
    EXPECT_EQ(WeeklyActivity::mostActiveDay(week({0, 0, 0, 0, 0, 0, 1})), "D6");
    EXPECT_EQ(WeeklyActivity::mostActiveDay(week({0, 0, 0, 0, 0, 0, 0})), "None");
    EXPECT_EQ(WeeklyActivity::mostActiveDay({}), "None");
    EXPECT_EQ(WeeklyActivity::totalThisWeek(week({2, 5, 5, 0, 0, 0, 0})), 12);
    EXPECT_EQ(WeeklyActivity::totalThisWeek({}), 0);
}

TEST(WeeklyActivityTest, BarsShareTheBusiestDaysHeightAndNeverFallBelowTheFloor)
{
    struct Case {
        std::initializer_list<int> counts;
        std::vector<double> heights;
    };
    const Case cases[] = {
        {{2, 5, 5, 0, 0, 0, 0}, {48, 120, 120, 8, 8, 8, 8}},
        {{1, 30, 0, 0, 0, 0, 0}, {8, 120, 8, 8, 8, 8, 8}},
        {{0, 0, 0, 0, 0, 0, 1}, {8, 8, 8, 8, 8, 8, 120}},
        {{0, 0, 0, 0, 0, 0, 0}, {8, 8, 8, 8, 8, 8, 8}},
    };
    for (const Case& given : cases) {
        const std::vector<WeeklyActivity::Day> days = week(given.counts);
        const int scale = WeeklyActivity::chartScale(days);
        std::vector<double> heights;
        for (const WeeklyActivity::Day& day : days) {
            heights.push_back(WeeklyActivity::barHeight(day.count, scale));
        }
        EXPECT_EQ(heights, given.heights);
    }
    EXPECT_EQ(WeeklyActivity::chartScale({}), 1);
}
