#include "Utilities/LanguageNames.h"

#include "Utilities/IcuText.h"

#include <unicode/locid.h>

namespace LanguageNames {

QString english(const QString& languageCode)
{
    const icu::Locale locale(languageCode.toUtf8().constData());
    icu::UnicodeString name;
    locale.getDisplayLanguage(icu::Locale("en_US"), name);
    const QString english = IcuText::fromIcu(name);
    // ICU echoes the code back when it knows no name for it.
    if (english.isEmpty() || english.compare(languageCode, Qt::CaseInsensitive) == 0) {
        return languageCode.toUpper();
    }
    return english;
}

}
