#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// A moment as the locale writes it, worded by ICU, in the local time zone. The locale is Qt's
// default, as for relative dates (RelativeDateText), so that every date on a page reads in one.
namespace LocaleDateText {

// The abbreviated date alone: "Dec 15, 2026" in American English.
QString abbreviatedDate(const QDateTime& moment, const QLocale& locale = QLocale());
// The abbreviated date with the short time: "Dec 15, 2026, 5:08 AM" in American English.
QString abbreviatedDateShortTime(const QDateTime& moment, const QLocale& locale = QLocale());
// The numeric date with the short time: "12/15/26, 5:08 AM" in American English.
QString numericDateShortTime(const QDateTime& moment, const QLocale& locale = QLocale());
}
