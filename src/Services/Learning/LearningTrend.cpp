#include "Services/Learning/LearningTrend.h"

#include <QLocale>
#include <map>
#include <optional>

namespace LearningTrend {

namespace {

constexpr qint64 smallestWeek = 30;

struct Sums {
    qint64 words = 0;
    qint64 recognition = 0;
    qint64 style = 0;
};

// The start of the calendar week holding the moment; none when the calendar cannot place it.
std::optional<QDateTime> weekStart(const QDateTime& moment, const WeekCalendar& weeks)
{
    const QDate day = moment.toTimeZone(weeks.timeZone).date();
    if (!day.isValid()) {
        return std::nullopt;
    }
    const int weekday = weeks.calendar.dayOfWeek(day);
    if (weekday <= 0) {
        return std::nullopt;
    }
    const int back = (weekday - int(weeks.firstDay) + 7) % 7;
    return day.addDays(-back).startOfDay(weeks.timeZone);
}

}

WeekCalendar WeekCalendar::system()
{
    return {QCalendar(), QLocale::system().firstDayOfWeek(), QTimeZone::systemTimeZone()};
}

std::vector<LearningTrendPoint> weekly(const std::vector<CorrectionStatsEntry>& rows, const QDateTime& now, int weeks,
                                       const WeekCalendar& calendar)
{
    if (weeks < 1) {
        return {};
    }
    const std::optional<QDateTime> current = weekStart(now, calendar);
    if (!current) {
        return {};
    }
    const QDateTime first =
        current->toTimeZone(calendar.timeZone).date().addDays(7 * qint64(1 - weeks)).startOfDay(calendar.timeZone);
    if (!first.isValid()) {
        return {};
    }
    std::map<QDateTime, Sums> sums;
    for (const CorrectionStatsEntry& row : rows) {
        if (row.date < first || row.date > now) {
            continue;
        }
        const std::optional<QDateTime> week = weekStart(row.date, calendar);
        if (!week) {
            continue;
        }
        Sums& sum = sums[*week];
        sum.words += row.words;
        sum.recognition += row.recognitionEdits;
        sum.style += row.styleEdits;
    }
    std::vector<LearningTrendPoint> points;
    for (const auto& [start, sum] : sums) {
        if (sum.words < smallestWeek) {
            continue;
        }
        points.push_back({start, sum.words, 100.0 * double(sum.recognition) / double(sum.words),
                          100.0 * double(sum.style) / double(sum.words)});
    }
    return points;
}

}
