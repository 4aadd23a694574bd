#include "Models/HistoryItem.h"
#include "Views/Screens/Home/HomePageText.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

TEST(HomePageTextTest, AgesCountWholeSecondsIntoTheLargestUnit)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
    const std::pair<qint64, const char*> ages[] = {
        {0, "just now"},    {59, "just now"},  {60, "1m ago"},      {3599, "59m ago"},       {3600, "1h ago"},
        {86399, "23h ago"}, {86400, "1d ago"}, {-3600, "just now"}, {10 * 86400, "10d ago"},
    };
    for (const auto& [seconds, text] : ages) {
        EXPECT_EQ(HomePageText::timeAgo(now.addSecs(-seconds), now), text) << seconds << " s";
    }
    // A fraction of a second short of a minute is still under a minute.
    EXPECT_EQ(HomePageText::timeAgo(now.addMSecs(-59999), now), "just now");
}

TEST(HomePageTextTest, DurationsCutToWholeSecondsAndNeverFoldIntoHours)
{
    const std::pair<double, const char*> durations[] = {
        {0.9, "0s"},
        {59.99, "59s"},
        {60, "1m 0s"},
        {125.7, "2m 5s"},
        {3725, "62m 5s"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
        {std::numeric_limits<double>::infinity(), "0s"},
        {-std::numeric_limits<double>::infinity(), "0s"},
        {1e30, "0s"},
    };
    for (const auto& [seconds, text] : durations) {
        EXPECT_EQ(HomePageText::formatDuration(seconds), text) << seconds;
    }
}

TEST(HomePageTextTest, ARowShowsTheKeptTextOnceFollowingEndedElseTheTranscript)
{
    HistoryItem item;
    item.transcript = QStringLiteral("pasted text");
    EXPECT_EQ(HomePageText::shownText(item), "pasted text") << "no stages";
    item.stages = HistoryStages {};
    EXPECT_EQ(HomePageText::shownText(item), "pasted text") << "following not ended";
    item.stages->finished = QStringLiteral("kept text");
    EXPECT_EQ(HomePageText::shownText(item), "kept text");
}

TEST(HomePageTextTest, WordCountsAreAlwaysPluralAndSkipRunsOfSpace)
{
    EXPECT_EQ(HomePageText::wordCount(QStringLiteral("  one \n\n two\tthree  ")), "3 words");
    EXPECT_EQ(HomePageText::wordCount(QString()), "0 words");
    EXPECT_EQ(HomePageText::wordCount(QStringLiteral("one")), "1 words");
}

TEST(HomePageTextTest, KnowledgeCountsUseTheSingularOnlyForOneAndNeverGroupDigits)
{
    EXPECT_EQ(HomePageText::knowledgeCounts(1, 1, 1), "1 note \u00B7 1 style guide \u00B7 1 word");
    EXPECT_EQ(HomePageText::knowledgeCounts(0, 2, 1000), "0 notes \u00B7 2 style guides \u00B7 1000 words");
}

TEST(HomePageTextTest, TheWeeksTotalNamesOneDictationAndAllWordsAreGroupedByTheLocale)
{
    EXPECT_EQ(HomePageText::dictationNoun(0), "dictations");
    EXPECT_EQ(HomePageText::dictationNoun(1), "dictation");
    EXPECT_EQ(HomePageText::dictationNoun(2), "dictations");
    EXPECT_EQ(HomePageText::totalWords(12345, QLocale(QLocale::English, QLocale::UnitedStates)),
              "12,345 words dictated in all");
    EXPECT_EQ(HomePageText::totalWords(12345, QLocale(QLocale::German)), "12.345 words dictated in all");
}
