#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <vector>

struct HistoryStatsEntry;

// The Home page's week of dictation: how many dictations each of the last seven days holds, and
// what the chart makes of them.
namespace WeeklyActivity {

struct Day {
    QString day; // the first three characters of the weekday's abbreviated name
    int count = 0; // dictations that day, not words

    bool operator==(const Day&) const = default;
};

inline constexpr double tallestBar = 120;
inline constexpr double shortestBar = 8;

// Seven days, the oldest first and the day of `now` last, each counting the entries dated on it
// in the local time zone.
std::vector<Day> weeklyData(const std::vector<HistoryStatsEntry>& entries, const QDateTime& now,
                            const QLocale& locale = QLocale());
// The first three characters of the locale's abbreviated weekday name of the moment, in the local
// time zone.
QString weekdayLabel(const QDateTime& moment, const QLocale& locale = QLocale());

int totalThisWeek(const std::vector<Day>& days);
// The busiest day, the earliest of equals; "None" without a dictation.
QString mostActiveDay(const std::vector<Day>& days);
// The highest count, at least 1.
int chartScale(const std::vector<Day>& days);
// The count's share of the scale in points, never below the shortest bar.
double barHeight(int count, int scale);

}
