#include "Utilities/LanguageNames.h"

#include <array>
#include <unicode/uloc.h>

namespace LanguageNames {

std::optional<QString> englishName(const QString& languageCode)
{
    const QByteArray code = languageCode.toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    std::array<UChar, 256> name {};
    const int32_t length =
        uloc_getDisplayLanguage(code.constData(), "en_US", name.data(), int32_t(name.size()), &status);
    // ICU answers the code itself with this warning when its data holds no name; a name that
    // happens to equal its code ("Fon") is still a name.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0) {
        return std::nullopt;
    }
    return QString::fromUtf16(name.data(), length);
}

QString english(const QString& languageCode)
{
    return englishName(languageCode).value_or(languageCode.toUpper());
}

}
