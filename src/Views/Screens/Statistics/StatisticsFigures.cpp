#include "Views/Screens/Statistics/StatisticsFigures.h"

#include "Utilities/IcuText.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace StatisticsFigures {

namespace {

QDate localDay(const QDateTime& moment)
{
    return moment.toLocalTime().date();
}

QDate firstOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

// The words of the entries from `from` on, summed under the key `bucketOf` gives each one's day.
template <typename BucketOf>
std::map<QDate, qint64> wordsPerBucket(const std::vector<HistoryStatsEntry>& entries, const QDateTime& from,
                                       BucketOf bucketOf)
{
    std::map<QDate, qint64> words;
    for (const HistoryStatsEntry& entry : entries) {
        if (entry.date >= from) {
            words[bucketOf(localDay(entry.date))] += entry.wordCount;
        }
    }
    return words;
}

qint64 wordsOn(const std::map<QDate, qint64>& words, const QDate& bucket)
{
    const auto found = words.find(bucket);
    return found == words.end() ? 0 : found->second;
}

// Scanned oldest first and replaced only by a larger count, so a tie keeps the older bucket.
const DailyWordCount* busiestBucket(const std::vector<DailyWordCount>& series)
{
    const DailyWordCount* busiest = nullptr;
    for (const DailyWordCount& bucket : series) {
        if (!busiest || bucket.wordCount > busiest->wordCount) {
            busiest = &bucket;
        }
    }
    return busiest;
}

// "Mar 2025" in the current locale's own order and words for a month and its year.
QString statisticsMonthYearText(const QDate& month)
{
    const QLocale locale;
    const QString fallback = locale.toString(month, QStringLiteral("MMM yyyy"));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status)) {
        return fallback;
    }
    const icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString(u"yMMM"), status);
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status)) {
        return fallback;
    }
    // Noon of the month's first day in UTC names that day whatever the local zone.
    format.adoptTimeZone(icu::TimeZone::getGMT()->clone());
    icu::UnicodeString text;
    format.format(static_cast<UDate>(QDateTime(month, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()), text);
    return IcuText::fromIcu(text);
}

}

QDateTime periodStart(StatisticsPeriod period, const QDateTime& now)
{
    return now.toLocalTime().addDays(-daysBack(period));
}

std::vector<DailyWordCount> generateDailyData(const std::vector<HistoryStatsEntry>& entries, const QDateTime& from,
                                              const QDateTime& to)
{
    const auto words = wordsPerBucket(entries, from, [](const QDate& day) { return day; });
    std::vector<DailyWordCount> series;
    for (QDate day = localDay(from); day <= localDay(to); day = day.addDays(1)) {
        series.push_back({day.startOfDay(), wordsOn(words, day), false});
    }
    return series;
}

std::vector<DailyWordCount> generateMonthlyData(const std::vector<HistoryStatsEntry>& entries, const QDateTime& from,
                                                const QDateTime& to)
{
    const auto words = wordsPerBucket(entries, from, &firstOfMonth);
    std::vector<DailyWordCount> series;
    for (QDate month = firstOfMonth(localDay(from)); month <= firstOfMonth(localDay(to)); month = month.addMonths(1)) {
        series.push_back({month.startOfDay(), wordsOn(words, month), true});
    }
    return series;
}

StatisticsSummary summarize(const std::vector<HistoryStatsEntry>& entries, StatisticsPeriod period,
                            const QDateTime& now, const std::optional<QDateTime>& recordingSince,
                            const QDateTime& refreshTime)
{
    const QDateTime start = periodStart(period, now);
    StatisticsSummary summary;
    summary.series = period == StatisticsPeriod::year ? generateMonthlyData(entries, start, now)
                                                      : generateDailyData(entries, start, now);
    for (const DailyWordCount& bucket : summary.series) {
        summary.totalWords += bucket.wordCount;
    }
    for (const HistoryStatsEntry& entry : entries) {
        if (entry.date >= start) {
            ++summary.transcriptionCount;
            summary.recordedSeconds += entry.duration;
        }
    }
    if (recordingSince && *recordingSince >= start) {
        summary.recordedSeconds += recordingSince->msecsTo(refreshTime) / 1000.0;
    }
    summary.dailyAverage = summary.totalWords / qint64(summary.series.size());
    if (summary.transcriptionCount > 0) {
        summary.averageWordsPerTranscription = summary.totalWords / summary.transcriptionCount;
    }
    const DailyWordCount* busiest = busiestBucket(summary.series);
    summary.bestDay = busiest ? busiest->wordCount : 0;
    summary.mostActiveDay = busiest && busiest->wordCount >= 1
        ? QLocale().toString(localDay(busiest->date), QStringLiteral("MMM d"))
        : QStringLiteral("N/A");
    return summary;
}

QString formattedDuration(double seconds)
{
    if (seconds < 60) {
        return QString::number(qint64(seconds)) + QLatin1Char('s');
    }
    const qint64 whole = qint64(seconds);
    const qint64 minutes = whole / 60 % 60;
    if (whole < 3600) {
        return QString::number(minutes) + QLatin1Char('m');
    }
    return QStringLiteral("%1h %2m").arg(QString::number(whole / 3600), QString::number(minutes));
}

std::vector<AxisMark> axisMarks(const std::vector<DailyWordCount>& series, StatisticsPeriod period)
{
    const int step = period == StatisticsPeriod::month ? 7 : 1;
    std::vector<AxisMark> marks;
    for (int index = 0; index < int(series.size()); index += step) {
        const QString label = series[index].dateString();
        const bool comesAgain = std::any_of(series.begin() + index + 1, series.end(),
                                            [&](const DailyWordCount& later) { return later.dateString() == label; });
        marks.push_back({index, comesAgain ? statisticsMonthYearText(localDay(series[index].date)) : label});
    }
    return marks;
}

qint64 scaleTop(qint64 bestDay)
{
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            if (4 * factor * power >= bestDay) {
                return 4 * factor * power;
            }
        }
    }
}

}
