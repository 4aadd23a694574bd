#pragma once

#include <QString>
#include <optional>

namespace LanguageNames {

// The English name of a language code as the locale data gives it ("nb" → "Norwegian Bokmål"),
// or none when the data holds no name for it.
std::optional<QString> englishName(const QString& languageCode);

// The English name, or the code in upper case when none is known.
QString english(const QString& languageCode);

}
