#pragma once

#include <QDateTime>
#include <QString>

// One bar of the statistics chart: the words dictated in a local day or a calendar month.
struct DailyWordCount {
    // Local midnight that starts the day, or the month's first day.
    QDateTime date;
    qint64 wordCount = 0;
    bool isMonthly = false;

    // "Mar 5" for a day, "Mar" for a month, in the current locale's month names.
    QString dateString() const;

    bool operator==(const DailyWordCount&) const = default;
};
