#pragma once

#include <QDateTime>
#include <QString>

// A moment as the user's locale writes it, in the local time zone.
namespace LocaleDateText {

// The abbreviated date alone: "Dec 15, 2026" in American English.
QString abbreviatedDate(const QDateTime& moment);
// The abbreviated date with the short time: "Dec 15, 2026, 5:08 AM" in American English.
QString abbreviatedDateShortTime(const QDateTime& moment);
// The numeric date with the short time: "12/15/26, 5:08 AM" in American English.
QString numericDateShortTime(const QDateTime& moment);

}
