#include "Utilities/TextFolding.h"

#include "Utilities/IcuText.h"

#include <stdexcept>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace TextFolding {

namespace {

using IcuText::fromIcu;
using IcuText::toIcu;

struct Normalizers {
    const icu::Normalizer2* compatibilityDecomposition;
    const icu::Normalizer2* decomposition;
    const icu::Normalizer2* composition;
};

// ICU's own instances, which live as long as the library; they are missing only when ICU's data
// is, and then no fold could be trusted to match the keys already stored.
const Normalizers& normalizers()
{
    static const Normalizers instances = [] {
        UErrorCode status = U_ZERO_ERROR;
        const Normalizers found {icu::Normalizer2::getNFKDInstance(status), icu::Normalizer2::getNFDInstance(status),
                                 icu::Normalizer2::getNFCInstance(status)};
        if (U_FAILURE(status)) {
            throw std::runtime_error("ICU normalization data is unavailable");
        }
        return found;
    }();
    return instances;
}

bool isWidthForm(UChar32 character)
{
    const auto type = u_getIntPropertyValue(character, UCHAR_DECOMPOSITION_TYPE);
    return type == U_DT_WIDE || type == U_DT_NARROW;
}

// Full-width and half-width forms replaced by the characters they stand for; nothing else changes
// (ligatures, superscripts and the like keep their form).
icu::UnicodeString withNormalWidth(const icu::UnicodeString& text, const icu::Normalizer2& compatibility)
{
    icu::UnicodeString result;
    for (int32_t position = 0; position < text.length();) {
        const UChar32 character = text.char32At(position);
        icu::UnicodeString mapping;
        if (isWidthForm(character) && compatibility.getRawDecomposition(character, mapping)) {
            result.append(mapping);
        } else {
            result.append(character);
        }
        position += U16_LENGTH(character);
    }
    return result;
}

icu::UnicodeString withoutNonSpacingMarks(const icu::UnicodeString& text)
{
    icu::UnicodeString result;
    for (int32_t position = 0; position < text.length();) {
        const UChar32 character = text.char32At(position);
        if (u_charType(character) != U_NON_SPACING_MARK) {
            result.append(character);
        }
        position += U16_LENGTH(character);
    }
    return result;
}

}

QString fold(const QString& text)
{
    const Normalizers& forms = normalizers();
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString folded = withNormalWidth(toIcu(text), *forms.compatibilityDecomposition);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    const icu::UnicodeString decomposed = forms.decomposition->normalize(folded, status);
    const icu::UnicodeString composed = forms.composition->normalize(withoutNonSpacingMarks(decomposed), status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("ICU could not normalize a text");
    }
    return fromIcu(composed);
}

}
