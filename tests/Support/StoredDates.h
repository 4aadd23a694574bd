#pragma once

#include <QDateTime>

// The date stored as `seconds` in Tarvik's documents, which count from 1 January 2001 00:00:00
// UTC; worked out apart from the JSON adapter so tests can check it.
inline QDateTime storedDate(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(978'307'200'000 + qint64(seconds * 1000), Qt::UTC);
}
