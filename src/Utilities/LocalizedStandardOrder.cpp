#include "Utilities/LocalizedStandardOrder.h"

#include "Utilities/IcuText.h"

#include <cstring>
#include <unicode/coll.h>

namespace {

std::unique_ptr<icu::Collator> makeCollator(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// Under LANG=C ICU picks en_US_POSIX, whose collation puts every capital before every small
// letter; the root collation is what the user of no particular locale expects.
icu::Locale userLocale()
{
    const icu::Locale& locale = icu::Locale::getDefault();
    return std::strcmp(locale.getVariant(), "POSIX") == 0 ? icu::Locale::getRoot() : locale;
}

}

LocalizedStandardOrder::LocalizedStandardOrder()
    : collator_(makeCollator(userLocale()))
{
}

LocalizedStandardOrder::~LocalizedStandardOrder() = default;

int LocalizedStandardOrder::compare(const QString& a, const QString& b) const
{
    if (!collator_) {
        return QString::compare(a, b, Qt::CaseInsensitive);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator_->compare(IcuText::toIcu(a), IcuText::toIcu(b), status);
    if (U_FAILURE(status)) {
        return QString::compare(a, b, Qt::CaseInsensitive);
    }
    return result;
}
