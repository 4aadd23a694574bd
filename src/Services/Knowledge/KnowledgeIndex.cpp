#include "Services/Knowledge/KnowledgeIndex.h"

#include "Utilities/IcuText.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <stdexcept>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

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

bool isLetterMarkOrDigit(char32_t character)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(character));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

// A user-visible character that belongs to a word: a letter or digit with nothing but marks (or
// further letters and digits, as in a Hangul syllable of jamo) joined to it. A mark standing alone
// separates like punctuation.
bool isWordCharacter(const QString& grapheme)
{
    const QList<uint> scalars = grapheme.toUcs4();
    if (scalars.isEmpty() || (U_GET_GC_MASK(static_cast<UChar32>(scalars.front())) & U_GC_M_MASK) != 0) {
        return false;
    }
    return std::all_of(scalars.begin(), scalars.end(), [](uint scalar) { return isLetterMarkOrDigit(scalar); });
}

}

QString KnowledgeIndex::fold(const QString& text)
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
    return fromIcu(composed).trimmed();
}

QStringList KnowledgeIndex::words(const QString& text)
{
    static constexpr qsizetype shortestWord = 3;
    const QSet<QString>& ignored = ignoredWords();
    QStringList words;
    QString run;
    qsizetype runLength = 0;
    const auto endRun = [&] {
        if (runLength >= shortestWord && !ignored.contains(run)) {
            words.append(run);
        }
        run.clear();
        runLength = 0;
    };
    for (const QString& grapheme : TextMetrics::graphemes(fold(text))) {
        if (isWordCharacter(grapheme)) {
            run += grapheme;
            ++runLength;
        } else {
            endRun();
        }
    }
    endRun();
    return words;
}

const QSet<QString>& KnowledgeIndex::ignoredWords()
{
    static const QSet<QString> words {
        // English
        QStringLiteral("the"),
        QStringLiteral("and"),
        QStringLiteral("for"),
        QStringLiteral("with"),
        QStringLiteral("from"),
        QStringLiteral("about"),
        QStringLiteral("into"),
        QStringLiteral("our"),
        QStringLiteral("your"),
        QStringLiteral("their"),
        QStringLiteral("this"),
        QStringLiteral("that"),
        QStringLiteral("these"),
        QStringLiteral("those"),
        QStringLiteral("all"),
        QStringLiteral("any"),
        QStringLiteral("some"),
        QStringLiteral("other"),
        QStringLiteral("general"),
        QStringLiteral("message"),
        QStringLiteral("messages"),
        QStringLiteral("text"),
        QStringLiteral("texts"),
        QStringLiteral("writing"),
        QStringLiteral("mine"),
        QStringLiteral("own"),
        // Norwegian ("mine" is a word of both)
        QStringLiteral("og"),
        QStringLiteral("det"),
        QStringLiteral("den"),
        QStringLiteral("dem"),
        QStringLiteral("som"),
        QStringLiteral("med"),
        QStringLiteral("til"),
        QStringLiteral("fra"),
        QStringLiteral("har"),
        QStringLiteral("min"),
        QStringLiteral("mitt"),
        QStringLiteral("sin"),
        QStringLiteral("sitt"),
        QStringLiteral("sine"),
        QStringLiteral("alle"),
        QStringLiteral("meg"),
        QStringLiteral("oss"),
        QStringLiteral("deg"),
        QStringLiteral("dere"),
        QStringLiteral("eller"),
        QStringLiteral("ikke"),
        QStringLiteral("melding"),
        QStringLiteral("meldinger"),
        QStringLiteral("tekst"),
    };
    return words;
}
