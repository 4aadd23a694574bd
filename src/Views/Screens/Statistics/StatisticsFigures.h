#pragma once

#include "Models/HistoryStatsEntry.h"
#include "Views/Screens/Statistics/DailyWordCount.h"
#include "Views/Screens/Statistics/StatisticsPeriod.h"
#include "Views/Screens/Statistics/StatisticsSummary.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The statistics page's figures, computed afresh from the history's statistics entries for each
// drawing. Dates are reckoned on the local calendar and clock.
//
//     const auto summary = StatisticsFigures::summarize(history.statsEntries(), StatisticsPeriod::week,
//                                                       now, recorder.recordingStartTime(), refreshTime);
namespace StatisticsFigures {

// `now` moved back by the period's days at the same local clock time: at 15:00 the week begins at
// 15:00 six days before.
QDateTime periodStart(StatisticsPeriod period, const QDateTime& now);

// The words of the entries dated at or after `from`, summed per local day, one bucket for each
// day from `from`'s to `to`'s, both included.
std::vector<DailyWordCount> generateDailyData(const std::vector<HistoryStatsEntry>& entries, const QDateTime& from,
                                              const QDateTime& to);
// The same per calendar month, from `from`'s month to `to`'s.
std::vector<DailyWordCount> generateMonthlyData(const std::vector<HistoryStatsEntry>& entries, const QDateTime& from,
                                                const QDateTime& to);

// Every figure of the period as of `now`. A recording that runs since `recordingSince` counts up
// to `refreshTime` when it began within the period.
StatisticsSummary summarize(const std::vector<HistoryStatsEntry>& entries, StatisticsPeriod period,
                            const QDateTime& now, const std::optional<QDateTime>& recordingSince,
                            const QDateTime& refreshTime);

// "59s" below a minute, "59m" below an hour, then "2h 3m"; days are not split off.
QString formattedDuration(double seconds);

// A labelled mark of the chart's horizontal axis, at a bucket's index.
struct AxisMark {
    int index = 0;
    QString label;

    bool operator==(const AxisMark&) const = default;
};

// Every bucket of the week and the year is labelled, every seventh day of the month. No two
// marks share a label: a month that comes again a year later is named with its year ("Mar 2025")
// the first time.
std::vector<AxisMark> axisMarks(const std::vector<DailyWordCount>& series, StatisticsPeriod period);

// The top of the chart's word scale: four equal steps of 1, 2 or 5 times a power of ten that
// reach `bestDay`, so the scale has five whole-number marks.
qint64 scaleTop(qint64 bestDay);

}
