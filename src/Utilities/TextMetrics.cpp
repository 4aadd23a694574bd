#include "Utilities/TextMetrics.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace TextMetrics {

qsizetype graphemeCount(const QString& text)
{
    if (text.isEmpty()) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        return unicodeScalarCount(text);
    }
    const icu::UnicodeString unicode(false, reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
    characters->setText(unicode);
    qsizetype count = 0;
    for (int32_t boundary = characters->next(); boundary != icu::BreakIterator::DONE; boundary = characters->next()) {
        ++count;
    }
    return count;
}

qsizetype unicodeScalarCount(const QString& text)
{
    return text.toUcs4().size();
}

qsizetype utf8Length(const QString& text)
{
    return text.toUtf8().size();
}

}
