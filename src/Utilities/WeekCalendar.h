#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// Where weeks begin: local midnight of the first weekday in a time zone. Weeks are stepped by
// local dates, so one that spans a daylight-saving change is still one week.
struct WeekCalendar {
    Qt::DayOfWeek firstDayOfWeek = QLocale::system().firstDayOfWeek();
    QTimeZone timeZone = QTimeZone::systemTimeZone();

    // The first instant of the week that holds the date.
    QDateTime weekStart(const QDateTime& date) const;
    // The first instant of the week the given number of calendar weeks before the date's week.
    QDateTime weeksBefore(const QDateTime& date, int weeks) const;
};
