#include "Services/Learning/StyleMeasureMessage.h"

#include "Models/StyleMeasure.h"
#include "Services/Learning/LearningAnalyzer.h"
#include "Services/Learning/StyleMeasureLanguage.h"
#include "Services/Learning/StyleMeasurePhrases.h"
#include "Utilities/IcuRegex.h"
#include "Utilities/TextMetrics.h"

#include <unicode/uchar.h>

namespace StyleMeasure {

namespace {

constexpr qsizetype fewestMediumWords = 30;
constexpr qsizetype fewestLongWords = 120;
constexpr qsizetype fewestMarkWords = 3;
constexpr qsizetype fewestPhraseWords = 6;
// A habit the pasted text already had counts this much when the user kept it.
constexpr double keptWeight = 0.25;
constexpr char32_t emojiVariationSelector = 0xFE0F;

const QString yes = QStringLiteral("yes");
const QString no = QStringLiteral("no");
const QString none = QStringLiteral("none");

const QString& yesOrNo(bool value)
{
    return value ? yes : no;
}

// Through ICU, so the look-around behaves as written; the patterns are fixed and compile.
const IcuRegex& emoticon()
{
    static const IcuRegex regex = *IcuRegex::compile(QStringLiteral(R"((?<![\w:])[:;]-?[()DPp](?!\w))"));
    return regex;
}

// An exclamation mark that is not the "!=" of code.
const IcuRegex& exclamationMark()
{
    static const IcuRegex regex = *IcuRegex::compile(QStringLiteral("!(?!=)"));
    return regex;
}

QString length(qsizetype words)
{
    if (words < fewestMediumWords) {
        return QStringLiteral("short");
    }
    return words < fewestLongWords ? QStringLiteral("medium") : QStringLiteral("long");
}

}

bool measures(MeasuredTrait trait, InterfaceSurface surface)
{
    switch (surface) {
    case InterfaceSurface::search:
    case InterfaceSurface::code: return false;
    case InterfaceSurface::slide:
    case InterfaceSurface::terminal: return !isPhrase(trait);
    case InterfaceSurface::singleLine:
    case InterfaceSurface::chat:
    case InterfaceSurface::document:
    case InterfaceSurface::general: return true;
    }
    return true;
}

bool containsEmoji(const QString& text)
{
    const std::u32string scalars = text.toStdU32String();
    for (const char32_t scalar : scalars) {
        if (scalar == emojiVariationSelector || u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION)) {
            return true;
        }
    }
    return emoticon().findsMatch(text);
}

std::map<MeasuredTrait, QString> values(const QString& text, qsizetype words, const std::optional<QString>& recipient,
                                        const std::optional<QString>& writer)
{
    std::map<MeasuredTrait, QString> result;
    for (const auto& [trait, value] : LearningAnalyzer::traitValues(text)) {
        result[measuredTrait(trait)] = yesOrNo(value);
    }
    result[MeasuredTrait::length] = length(words);
    if (words < fewestMarkWords) {
        return result;
    }
    result[MeasuredTrait::emoji] = yesOrNo(containsEmoji(text));
    result[MeasuredTrait::exclamation] = yesOrNo(exclamationMark().findsMatch(text));
    if (words < fewestPhraseWords) {
        return result;
    }
    result[MeasuredTrait::greeting] = greeting(text, recipient).value_or(none);
    result[MeasuredTrait::signOff] = signOff(text, writer).value_or(none);
    return result;
}

Measurement measure(const QString& text, InterfaceSurface surface, const std::optional<QString>& recipient,
                    const std::optional<QString>& writer, const std::optional<QString>& baseline, bool structure,
                    const QStringList& languageHints, const std::optional<QString>& fallbackLanguage,
                    const LanguageIdentifier& identifier)
{
    const QString trimmed = text.trimmed();
    const qsizetype words = TextMetrics::wordCount(trimmed);
    if (words == 0 || !structure || !measures(MeasuredTrait::length, surface)) {
        return {};
    }
    Measurement measurement;
    const std::optional<QString> detected = language(trimmed, languageHints, identifier);
    if (detected) {
        measurement.language = detected;
    } else if (fallbackLanguage) {
        measurement.language = normalizedLanguage(fallbackLanguage);
    }
    std::map<MeasuredTrait, QString> measured = values(trimmed, words, recipient, writer);
    if (detected) {
        measured[MeasuredTrait::language] = *detected;
    }
    std::map<MeasuredTrait, QString> pasted;
    if (baseline) {
        const QString trimmedBaseline = baseline->trimmed();
        pasted = values(trimmedBaseline, TextMetrics::wordCount(trimmedBaseline), recipient, writer);
    }
    for (const auto& [trait, value] : measured) {
        if (!measures(trait, surface)) {
            continue;
        }
        const auto kept = pasted.find(trait);
        const bool keptFromPaste = isBinary(trait) && kept != pasted.end() && kept->second == value;
        measurement.values[trait] = value;
        measurement.weights[trait] = keptFromPaste ? keptWeight : 1.0;
    }
    return measurement;
}

}
