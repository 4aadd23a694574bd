#pragma once

#include <QLocale>
#include <QString>
#include <unicode/locid.h>
#include <unicode/unistr.h>

// Text across the boundary with ICU; both sides hold UTF-16, so nothing is re-encoded.
namespace IcuText {

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The C locale is ICU's root, which knows no singular ("1 days ago") and names weekdays by
// number; it reads as US English.
inline icu::Locale toIcu(const QLocale& locale)
{
    const QString name = locale.language() == QLocale::C ? QStringLiteral("en_US") : locale.name();
    return icu::Locale(name.toLatin1().constData());
}
}
