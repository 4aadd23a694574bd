#include "Utilities/EnglishList.h"

#include "Utilities/IcuText.h"

#include <memory>
#include <unicode/listformatter.h>
#include <vector>

namespace EnglishList {

QString joined(const QStringList& parts)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icu::Locale::getEnglish(), status));
    if (U_FAILURE(status) || !formatter) {
        return parts.join(QStringLiteral(", "));
    }
    std::vector<icu::UnicodeString> items;
    for (const QString& part : parts) {
        items.push_back(IcuText::toIcu(part));
    }
    icu::UnicodeString joinedText;
    formatter->format(items.data(), static_cast<int32_t>(items.size()), joinedText, status);
    if (U_FAILURE(status)) {
        return parts.join(QStringLiteral(", "));
    }
    return IcuText::fromIcu(joinedText);
}

}
