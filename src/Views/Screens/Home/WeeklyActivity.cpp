#include "Views/Screens/Home/WeeklyActivity.h"

#include "Models/HistoryStatsEntry.h"
#include "Utilities/IcuText.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace WeeklyActivity {

std::vector<Day> weeklyData(const std::vector<HistoryStatsEntry>& entries, const QDateTime& now, const QLocale& locale)
{
    std::vector<Day> days;
    const QDateTime localNow = now.toLocalTime();
    for (int back = 6; back >= 0; --back) {
        const QDateTime moment = localNow.addDays(-back);
        const QDate date = moment.date();
        const auto count = std::count_if(entries.begin(), entries.end(), [&](const HistoryStatsEntry& entry) {
            return entry.date.toLocalTime().date() == date;
        });
        days.push_back({weekdayLabel(moment, locale), int(count)});
    }
    return days;
}

QString weekdayLabel(const QDateTime& moment, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"EEE"), IcuText::toIcu(locale), status);
    if (U_FAILURE(status)) {
        return {};
    }
    formatter.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
    return TextMetrics::firstGraphemes(IcuText::fromIcu(text), 3);
}

int totalThisWeek(const std::vector<Day>& days)
{
    int total = 0;
    for (const Day& day : days) {
        total += day.count;
    }
    return total;
}

QString mostActiveDay(const std::vector<Day>& days)
{
    const Day* busiest = nullptr;
    for (const Day& day : days) {
        if (!busiest || day.count > busiest->count) {
            busiest = &day;
        }
    }
    return busiest && busiest->count >= 1 ? busiest->day : QStringLiteral("None");
}

int chartScale(const std::vector<Day>& days)
{
    int highest = 1;
    for (const Day& day : days) {
        highest = std::max(highest, day.count);
    }
    return highest;
}

double barHeight(int count, int scale)
{
    return std::max(shortestBar, double(count) / std::max(scale, 1) * tallestBar);
}

}
