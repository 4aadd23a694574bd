#pragma once

#include "Models/CorrectionStatsEntry.h"
#include "Services/Learning/LearningTrendPoint.h"

#include <QCalendar>
#include <QDateTime>
#include <QTimeZone>
#include <vector>

// Weekly figures of what the user dictated and fixed after pasting, for the knowledge screens'
// chart. Pure; any thread.
namespace LearningTrend {

// How weeks are counted: the calendar, the day a week starts on and the time zone of its days.
struct WeekCalendar {
    QCalendar calendar;
    Qt::DayOfWeek firstDay = Qt::Monday;
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // The system calendar and time zone with the user's first day of the week.
    static WeekCalendar system();
};

// The current week and the `weeks` - 1 before it, oldest first; a week with fewer than 30 words
// gives no point, so the list may have gaps.
std::vector<LearningTrendPoint> weekly(const std::vector<CorrectionStatsEntry>& rows, const QDateTime& now, int weeks,
                                       const WeekCalendar& calendar = WeekCalendar::system());

}
