#include "Utilities/LocaleDateText.h"

#include "Utilities/IcuText.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>

namespace {

QString formatLocaleDate(const QDateTime& moment, icu::DateFormat::EStyle dateStyle,
                         icu::DateFormat::EStyle timeStyle = icu::DateFormat::kShort)
{
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, icu::Locale::getDefault()));
    if (!format) {
        return moment.toLocalTime().toString(Qt::ISODate);
    }
    icu::UnicodeString text;
    format->format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
    return IcuText::fromIcu(text);
}

}

namespace LocaleDateText {

QString abbreviatedDate(const QDateTime& moment)
{
    return formatLocaleDate(moment, icu::DateFormat::kMedium, icu::DateFormat::kNone);
}

QString abbreviatedDateShortTime(const QDateTime& moment)
{
    return formatLocaleDate(moment, icu::DateFormat::kMedium);
}

QString numericDateShortTime(const QDateTime& moment)
{
    return formatLocaleDate(moment, icu::DateFormat::kShort);
}

}
