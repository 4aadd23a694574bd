#include "Services/Learning/StyleMeasureLanguage.h"

#include "Models/StyleMeasure.h"
#include "Utilities/TextMetrics.h"

namespace StyleMeasure {

namespace {

constexpr qsizetype mostCharactersRead = 2000;
constexpr qsizetype fewestWords = 4;
// Applied to CLD2's share of the text in its top language, which it gives only when it calls the
// result reliable; below this the guess is too often a neighbouring language.
constexpr double surestGuessNeeded = 0.75;

// Each code normalised, first occurrences in order, "auto" left out.
QStringList distinctCodes(const QStringList& languages)
{
    QStringList codes;
    for (const QString& language : languages) {
        const QString code = normalizedLanguage(language);
        if (code != unknownLanguage && !codes.contains(code)) {
            codes.append(code);
        }
    }
    return codes;
}

}

QStringList languageHints(const std::optional<QString>& adding, const QStringList& preferred)
{
    QStringList languages = preferred;
    if (adding) {
        languages.append(*adding);
    }
    return distinctCodes(languages);
}

std::optional<QString> language(const QString& text, const QStringList& hints, const LanguageIdentifier& identifier)
{
    const QString read = TextMetrics::firstGraphemes(text, mostCharactersRead);
    if (TextMetrics::wordCount(read) < fewestWords) {
        return std::nullopt;
    }
    const auto guess = identifier.mostLikely(read, distinctCodes(hints));
    if (!guess || guess->probability < surestGuessNeeded) {
        return std::nullopt;
    }
    const QString code = normalizedLanguage(guess->code);
    if (code == unknownLanguage) {
        return std::nullopt;
    }
    return code;
}

}
