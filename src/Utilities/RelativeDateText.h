#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// A date told relative to another moment, in the largest whole unit among years, months, weeks,
// days, hours, minutes and seconds, worded by ICU for the locale.
namespace RelativeDateText {

enum class Style {
    // Abbreviated units, always a number: "5 min. ago", "2 wk. ago".
    shortNumeric,
    // Full units, with a word where the language has one: "yesterday", "3 hours ago".
    namedFull,
};

// Calendar units are counted in the local time zone; a date after `now` reads as to come
// ("in 5 min.").
QString text(const QDateTime& date, const QDateTime& now, Style style, const QLocale& locale = QLocale());

}
