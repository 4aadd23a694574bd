#pragma once

#include <QString>

namespace LanguageNames {

// The English name of a language code ("nb" → "Norwegian Bokmål"), or the code in upper case
// when none is known.
QString english(const QString& languageCode);

}
