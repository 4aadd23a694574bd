#include "Services/Learning/LearningTrend.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using LearningTrend::WeekCalendar;

const WeekCalendar mondays {QCalendar(), Qt::Monday, QTimeZone::utc()};
const WeekCalendar sundays {QCalendar(), Qt::Sunday, QTimeZone::utc()};
// A Wednesday; its week starts on Monday 3 March.
const QDateTime trendNow(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc());
const QDateTime currentWeek(QDate(2025, 3, 3), QTime(0, 0), QTimeZone::utc());

CorrectionStatsEntry row(const QDateTime& date, qint64 words, qint64 recognition = 0, qint64 style = 0)
{
    CorrectionStatsEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = date;
    entry.words = words;
    entry.recognitionEdits = recognition;
    entry.styleEdits = style;
    return entry;
}

QDateTime weeksBefore(int weeks)
{
    return currentWeek.addDays(-7 * weeks);
}

}

TEST(LearningTrend, WeeklyPoints)
{
    struct Case {
        const char* what;
        std::vector<CorrectionStatsEntry> rows;
        int weeks;
        std::vector<LearningTrendPoint> points;
        const WeekCalendar& calendar = mondays;
    };
    const Case cases[] = {
        {"no weeks", {row(trendNow, 100)}, 0, {}},
        {"negative weeks", {row(trendNow, 100)}, -1, {}},
        {"rates per hundred words", {row(trendNow, 200, 6, 3)}, 12, {{currentWeek, 200, 3.0, 1.5}}},
        {"rows of a week are summed before the rates",
         {row(currentWeek, 20, 2), row(trendNow.addSecs(-60), 180)},
         12,
         {{currentWeek, 200, 1.0, 0}}},
        {"thirty words make a point, twenty-nine do not",
         {row(weeksBefore(1), 30, 3), row(weeksBefore(2), 29, 3)},
         12,
         {{weeksBefore(1), 30, 10.0, 0}}},
        {"rows after now do not count", {row(trendNow.addSecs(1), 100)}, 12, {}},
        {"the first week counts from its start; the week before does not",
         {row(weeksBefore(12), 100), row(weeksBefore(11), 100), row(weeksBefore(11).addSecs(-1), 100)},
         12,
         {{weeksBefore(11), 100, 0, 0}}},
        {"weeks come out in order, with gaps",
         {row(trendNow, 50), row(weeksBefore(3).addDays(2), 40, 4), row(weeksBefore(1), 10)},
         4,
         {{weeksBefore(3), 40, 10.0, 0}, {currentWeek, 50, 0, 0}}},
        {"weeks start on the calendar's first day",
         {row(QDateTime(QDate(2025, 3, 2), QTime(18, 0), QTimeZone::utc()), 40)},
         2,
         {{QDateTime(QDate(2025, 3, 2), QTime(0, 0), QTimeZone::utc()), 40, 0, 0}},
         sundays},
        {"with Mondays the same Sunday belongs to the week before",
         {row(QDateTime(QDate(2025, 3, 2), QTime(18, 0), QTimeZone::utc()), 40)},
         2,
         {{weeksBefore(1), 40, 0, 0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(LearningTrend::weekly(test.rows, trendNow, test.weeks, test.calendar), test.points);
    }
}
