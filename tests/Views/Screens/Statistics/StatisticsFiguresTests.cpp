#include "Views/Screens/Statistics/OsloLocalTime.h"
#include "Views/Screens/Statistics/StatisticsFigures.h"

#include <gtest/gtest.h>

namespace {

using StatisticsFigures::summarize;

HistoryStatsEntry statsEntry(const QDateTime& date, int words, double seconds = 0)
{
    return {QUuid::createUuid(), date, words, seconds};
}

QStringList labels(const std::vector<DailyWordCount>& series)
{
    QStringList texts;
    for (const DailyWordCount& bucket : series) {
        texts.append(bucket.dateString());
    }
    return texts;
}

class StatisticsFiguresTest : public testing::Test {
protected:
    OsloLocalTime localTime;
    // A Wednesday afternoon.
    const QDateTime now = OsloLocalTime::at(2026, 3, 18, 15);
};

}

TEST_F(StatisticsFiguresTest, EachPeriodHasABucketPerDayOrMonthFromItsStartToNow)
{
    struct Case {
        QDateTime now;
        StatisticsPeriod period;
        qsizetype buckets;
        QDate first;
        QDate last;
    };
    const Case cases[] = {
        {now, StatisticsPeriod::week, 7, {2026, 3, 12}, {2026, 3, 18}},
        {now, StatisticsPeriod::month, 30, {2026, 2, 17}, {2026, 3, 18}},
        {now, StatisticsPeriod::year, 13, {2025, 3, 1}, {2026, 3, 1}},
        // 364 days before the last day of March is the first of April.
        {OsloLocalTime::at(2026, 3, 31, 15), StatisticsPeriod::year, 12, {2025, 4, 1}, {2026, 3, 1}},
        {OsloLocalTime::at(2026, 3, 30, 15), StatisticsPeriod::year, 13, {2025, 3, 1}, {2026, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString() + " " + toRaw(c.period).toStdString());
        const StatisticsSummary summary = summarize({}, c.period, c.now, std::nullopt, c.now);
        ASSERT_EQ(qsizetype(summary.series.size()), c.buckets);
        EXPECT_EQ(summary.series.front().date, c.first.startOfDay());
        EXPECT_EQ(summary.series.back().date, c.last.startOfDay());
        for (const DailyWordCount& bucket : summary.series) {
            EXPECT_EQ(bucket.isMonthly, c.period == StatisticsPeriod::year);
            EXPECT_EQ(bucket.wordCount, 0);
        }
    }
}

TEST_F(StatisticsFiguresTest, DayBucketsStartAtLocalMidnightAcrossTheChangeToSummerTime)
{
    // Clocks in Oslo go forward on 29 March 2026.
    const StatisticsSummary summary = summarize(
        {statsEntry(OsloLocalTime::at(2026, 3, 29, 0, 30), 4), statsEntry(OsloLocalTime::at(2026, 3, 30, 23, 30), 6)},
        StatisticsPeriod::week, OsloLocalTime::at(2026, 4, 2, 15), std::nullopt, now);
    ASSERT_EQ(summary.series.size(), 7U);
    QDate day(2026, 3, 27);
    for (const DailyWordCount& bucket : summary.series) {
        EXPECT_EQ(bucket.date.date(), day);
        EXPECT_EQ(bucket.date.time(), QTime(0, 0));
        day = day.addDays(1);
    }
    EXPECT_EQ(summary.series[1].date.offsetFromUtc(), 3600);
    EXPECT_EQ(summary.series[3].date.offsetFromUtc(), 7200);
    EXPECT_EQ(summary.series[2].wordCount, 4);
    EXPECT_EQ(summary.series[3].wordCount, 6);
    EXPECT_EQ(labels(summary.series),
              QStringList({"Mar 27", "Mar 28", "Mar 29", "Mar 30", "Mar 31", "Apr 1", "Apr 2"}));
}

TEST_F(StatisticsFiguresTest, TheWeekBeginsAtThisClockTimeSixDaysAgoAndLaterEntriesCountInNoBucket)
{
    const std::vector<HistoryStatsEntry> entries = {
        statsEntry(OsloLocalTime::at(2026, 3, 12, 9), 100, 30), // before the week began at 15:00
        statsEntry(OsloLocalTime::at(2026, 3, 12, 15), 7, 10), // exactly at its start
        statsEntry(OsloLocalTime::at(2026, 3, 16, 11), 5, 20),
        statsEntry(OsloLocalTime::at(2026, 3, 20, 10), 50, 40), // after now: the clock was set back
    };
    const StatisticsSummary summary = summarize(entries, StatisticsPeriod::week, now, std::nullopt, now);
    ASSERT_EQ(summary.series.size(), 7U);
    EXPECT_EQ(summary.series.front().date.date(), QDate(2026, 3, 12));
    EXPECT_EQ(summary.series.front().wordCount, 7);
    EXPECT_EQ(summary.series[4].wordCount, 5);
    EXPECT_EQ(summary.totalWords, 12);
    EXPECT_EQ(summary.transcriptionCount, 3);
    EXPECT_DOUBLE_EQ(summary.recordedSeconds, 70);
    EXPECT_EQ(summary.bestDay, 7);
    EXPECT_EQ(summary.mostActiveDay, "Mar 12");
}

TEST_F(StatisticsFiguresTest, FiguresDivideInWholeWordsAndATieGoesToTheOlderBucket)
{
    struct Case {
        const char* name;
        StatisticsPeriod period;
        std::vector<HistoryStatsEntry> entries;
        qint64 dailyAverage;
        qint64 bestDay;
        qint64 averageWordsPerTranscription;
        QString mostActiveDay;
    };
    const Case cases[] = {
        {"nothing dictated", StatisticsPeriod::week, {}, 0, 0, 0, "N/A"},
        {"dictations without words", StatisticsPeriod::week, {statsEntry(now.addSecs(-60), 0, 3)}, 0, 0, 0, "N/A"},
        {"20 words in a week",
         StatisticsPeriod::week,
         {statsEntry(OsloLocalTime::at(2026, 3, 15, 12), 20)},
         2,
         20,
         20,
         "Mar 15"},
        {"10 words in 3 dictations",
         StatisticsPeriod::week,
         {statsEntry(OsloLocalTime::at(2026, 3, 14, 8), 4), statsEntry(OsloLocalTime::at(2026, 3, 16, 8), 4),
          statsEntry(OsloLocalTime::at(2026, 3, 16, 9), 2)},
         1,
         6,
         3,
         "Mar 16"},
        {"a tie",
         StatisticsPeriod::month,
         {statsEntry(OsloLocalTime::at(2026, 3, 17, 8), 9), statsEntry(OsloLocalTime::at(2026, 3, 2, 8), 9)},
         0,
         9,
         9,
         "Mar 2"},
        {"the year's busiest month",
         StatisticsPeriod::year,
         {statsEntry(OsloLocalTime::at(2025, 11, 20, 8), 30), statsEntry(OsloLocalTime::at(2026, 1, 5, 8), 12),
          statsEntry(OsloLocalTime::at(2025, 11, 3, 8), 9)},
         3,
         39,
         17,
         "Nov 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatisticsSummary summary = summarize(c.entries, c.period, now, std::nullopt, now);
        EXPECT_EQ(summary.dailyAverage, c.dailyAverage);
        EXPECT_EQ(summary.bestDay, c.bestDay);
        EXPECT_EQ(summary.averageWordsPerTranscription, c.averageWordsPerTranscription);
        EXPECT_EQ(summary.mostActiveDay, c.mostActiveDay);
    }
}

TEST_F(StatisticsFiguresTest, ARunningRecordingCountsUpToTheRefreshTimeWhenItBeganInThePeriod)
{
    const std::vector<HistoryStatsEntry> entries = {statsEntry(now.addDays(-1), 3, 60)};
    const QDateTime refresh = now.addSecs(-5);
    struct Case {
        const char* name;
        StatisticsPeriod period;
        std::optional<QDateTime> recordingSince;
        double seconds;
    };
    const Case cases[] = {
        {"nothing recording", StatisticsPeriod::week, std::nullopt, 60},
        {"begun within the week", StatisticsPeriod::week, refresh.addSecs(-12), 72},
        {"begun before the week", StatisticsPeriod::week, now.addDays(-8), 60},
        {"the same within the month", StatisticsPeriod::month, now.addDays(-8), 60 + 8 * 86400 - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(summarize(entries, c.period, now, c.recordingSince, refresh).recordedSeconds, c.seconds);
    }
}

TEST(StatisticsDurationTest, SecondsMinutesAndHoursAreTruncated)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0s"},
        {59.9, "59s"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h 0m"},
        {7384, "2h 3m"},
        {25 * 3600, "25h 0m"},
        {25 * 3600 + 59 * 60 + 59.9, "25h 59m"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(StatisticsFigures::formattedDuration(seconds), text) << seconds;
    }
}

TEST_F(StatisticsFiguresTest, AxisMarksAreDistinctAndTheOlderOfTwoMonthsNamesItsYear)
{
    struct Case {
        StatisticsPeriod period;
        std::vector<int> indexes;
        QString first;
        QString last;
    };
    const Case cases[] = {
        {StatisticsPeriod::week, {0, 1, 2, 3, 4, 5, 6}, "Mar 12", "Mar 18"},
        {StatisticsPeriod::month, {0, 7, 14, 21, 28}, "Feb 17", "Mar 17"},
        {StatisticsPeriod::year, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "Mar 2025", "Mar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.period).toStdString());
        const auto series = summarize({}, c.period, now, std::nullopt, now).series;
        const std::vector<StatisticsFigures::AxisMark> marks = StatisticsFigures::axisMarks(series, c.period);
        std::vector<int> indexes;
        QStringList texts;
        for (const auto& mark : marks) {
            indexes.push_back(mark.index);
            texts.append(mark.label);
        }
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(texts.front(), c.first);
        EXPECT_EQ(texts.back(), c.last);
        EXPECT_EQ(texts.removeDuplicates(), 0) << texts.join(", ").toStdString();
    }
}

TEST(StatisticsScaleTest, TheScaleReachesTheBestDayInFourRoundSteps)
{
    const std::pair<qint64, qint64> cases[] = {{0, 4},  {3, 4},   {4, 4},     {5, 8},
                                               {9, 20}, {37, 40}, {123, 200}, {4001, 8000}};
    for (const auto& [best, top] : cases) {
        EXPECT_EQ(StatisticsFigures::scaleTop(best), top) << best;
    }
}
