#include "Utilities/TextMetrics.h"

#include "Utilities/IcuText.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>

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
    // The iterator keeps a reference to its text, so the text must outlive it.
    const icu::UnicodeString unicode = IcuText::toIcu(text);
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
