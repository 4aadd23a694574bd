#include "Utilities/WeekCalendar.h"

QDateTime WeekCalendar::weekStart(const QDateTime& date) const
{
    return weeksBefore(date, 0);
}

QDateTime WeekCalendar::weeksBefore(const QDateTime& date, int weeks) const
{
    const QDate day = date.toTimeZone(timeZone).date();
    const int daysIntoWeek = (day.dayOfWeek() - static_cast<int>(firstDayOfWeek) + 7) % 7;
    // The start of the day, not 00:00, in case a clock change skips midnight.
    return day.addDays(-daysIntoWeek - 7 * static_cast<qint64>(weeks)).startOfDay(timeZone);
}
