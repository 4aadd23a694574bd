#pragma once

#include <QDateTime>

// One calendar week of the learning trend: how much the user dictated and fixed after pasting.
struct LearningTrendPoint {
    QDateTime weekStart;
    qint64 words = 0;
    // Fixes per 100 words.
    double recognitionRate = 0;
    double styleRate = 0;

    QDateTime id() const { return weekStart; }
    bool operator==(const LearningTrendPoint&) const = default;
};
