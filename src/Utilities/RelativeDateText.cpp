#include "Utilities/RelativeDateText.h"

#include "Utilities/IcuText.h"

#include <unicode/reldatefmt.h>

namespace RelativeDateText {

namespace {

struct WholeUnits {
    qint64 count;
    URelativeDateTimeUnit unit;
};

// Counted from the earlier moment to the later one, like a calendar's component difference: the
// first unit that holds at least one whole step wins.
WholeUnits largestWholeUnit(const QDateTime& from, const QDateTime& to)
{
    const QDateTime start = from.toLocalTime();
    const QDateTime end = to.toLocalTime();
    int years = end.date().year() - start.date().year();
    if (years > 0 && start.addYears(years) > end) {
        --years;
    }
    if (years > 0) {
        return {years, UDAT_REL_UNIT_YEAR};
    }
    int months = (end.date().year() - start.date().year()) * 12 + end.date().month() - start.date().month();
    if (months > 0 && start.addMonths(months) > end) {
        --months;
    }
    if (months > 0) {
        return {months, UDAT_REL_UNIT_MONTH};
    }
    qint64 days = start.daysTo(end);
    if (days > 0 && start.addDays(days) > end) {
        --days;
    }
    if (days >= 7) {
        return {days / 7, UDAT_REL_UNIT_WEEK};
    }
    if (days > 0) {
        return {days, UDAT_REL_UNIT_DAY};
    }
    const qint64 seconds = start.secsTo(end);
    if (seconds >= 3600) {
        return {seconds / 3600, UDAT_REL_UNIT_HOUR};
    }
    if (seconds >= 60) {
        return {seconds / 60, UDAT_REL_UNIT_MINUTE};
    }
    return {seconds, UDAT_REL_UNIT_SECOND};
}

}

QString text(const QDateTime& date, const QDateTime& now, Style style, const QLocale& locale)
{
    const bool isPast = date <= now;
    const WholeUnits whole = isPast ? largestWholeUnit(date, now) : largestWholeUnit(now, date);
    // ICU reads the sign bit, so a past moment of zero seconds is "0 sec. ago", not "in 0 sec.".
    const double offset = isPast ? -double(whole.count) : double(whole.count);

    UErrorCode status = U_ZERO_ERROR;
    // The C locale is ICU's root, which knows no singular: "1 days ago". It reads as US English.
    const QString name = locale.language() == QLocale::C ? QStringLiteral("en_US") : locale.name();
    const icu::Locale icuLocale(name.toLatin1().constData());
    const UDateRelativeDateTimeFormatterStyle width = style == Style::shortNumeric ? UDAT_STYLE_SHORT : UDAT_STYLE_LONG;
    icu::RelativeDateTimeFormatter formatter(icuLocale, nullptr, width, UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString result;
    if (style == Style::shortNumeric) {
        formatter.formatNumeric(offset, whole.unit, result, status);
    } else {
        formatter.format(offset, whole.unit, result, status);
    }
    if (U_FAILURE(status)) {
        return {};
    }
    return IcuText::fromIcu(result);
}

}
