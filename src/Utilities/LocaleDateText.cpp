#include "Utilities/LocaleDateText.h"

#include "Utilities/IcuText.h"

#include <memory>
#include <unicode/datefmt.h>

namespace {

QString formatLocaleDate(const QDateTime& moment, const QLocale& locale, icu::DateFormat::EStyle dateStyle,
                         icu::DateFormat::EStyle timeStyle = icu::DateFormat::kShort)
{
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, IcuText::toIcu(locale)));
    if (!format) {
        return moment.toLocalTime().toString(Qt::ISODate);
    }
    icu::UnicodeString text;
    format->format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
    return IcuText::fromIcu(text);
}

}

namespace LocaleDateText {

QString abbreviatedDate(const QDateTime& moment, const QLocale& locale)
{
    return formatLocaleDate(moment, locale, icu::DateFormat::kMedium, icu::DateFormat::kNone);
}

QString abbreviatedDateShortTime(const QDateTime& moment, const QLocale& locale)
{
    return formatLocaleDate(moment, locale, icu::DateFormat::kMedium);
}

QString numericDateShortTime(const QDateTime& moment, const QLocale& locale)
{
    return formatLocaleDate(moment, locale, icu::DateFormat::kShort);
}

}
