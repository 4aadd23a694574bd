#pragma once

#include <QString>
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

}
