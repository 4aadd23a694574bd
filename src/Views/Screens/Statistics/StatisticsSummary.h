#pragma once

#include "Views/Screens/Statistics/DailyWordCount.h"

#include <QString>
#include <vector>

// What the statistics page shows of one period, all taken from the statistics entries at one
// moment.
struct StatisticsSummary {
    // One bucket per day (week, month) or per month (year), oldest first, empty ones included.
    std::vector<DailyWordCount> series;
    // The words of the series, so not those of entries dated after today.
    qint64 totalWords = 0;
    // Every entry from the period's start on, later ones included.
    qint64 transcriptionCount = 0;
    // Whole words per bucket, and those of the busiest bucket.
    qint64 dailyAverage = 0;
    qint64 bestDay = 0;
    // Whole words per dictation; 0 without dictations.
    qint64 averageWordsPerTranscription = 0;
    // The busiest bucket's day ("Mar 5"; a month's first day for the year), or "N/A".
    QString mostActiveDay;
    // The entries' recorded seconds and those of a recording running since the period began.
    double recordedSeconds = 0;
};
