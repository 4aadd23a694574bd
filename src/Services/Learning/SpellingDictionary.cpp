#include "Services/Learning/SpellingDictionary.h"

#include "Models/LearningScope.h"
#include "Platform/Spelling/EnchantSpellChecker.h"
#include "Utilities/IcuText.h"
#include "Utilities/PreferredLanguages.h"
#include "Utilities/TextDiff.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>

namespace SpellingDictionary {

namespace {

const QHash<QString, QStringList>& aliases()
{
    static const QHash<QString, QStringList> table {{"no", {"nb", "no", "nn"}}};
    return table;
}

bool holdsLetter(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint codePoint) {
        const QChar::Category category = QChar::category(char32_t(codePoint));
        return (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing)
            || (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
    });
}

// The checker takes single words: the pieces between word breaks that hold a letter.
QStringList checkedWords(const QString& text)
{
    QStringList found;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        return found;
    }
    const icu::UnicodeString input = IcuText::toIcu(text);
    breaks->setText(input);
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        const QString piece = text.mid(start, end - start);
        if (holdsLetter(piece)) {
            found.append(piece);
        }
    }
    return found;
}

}

QStringList dictionaries(const QString& language, const QStringList& available, const QStringList& preferred)
{
    const QString normalized = LearningScope::normalizedLanguage(language);
    if (normalized == QLatin1String("auto")) {
        QStringList chosen;
        std::copy_if(preferred.begin(), preferred.end(), std::back_inserter(chosen),
                     [&](const QString& name) { return available.contains(name); });
        return chosen;
    }
    const QStringList codes = aliases().value(normalized, {normalized});
    for (const QString& code : codes) {
        for (const QString& name : available) {
            const QString lowered = name.toLower();
            if (lowered == code || lowered.startsWith(code + QLatin1Char('_'))
                || lowered.startsWith(code + QLatin1Char('-'))) {
                return {name};
            }
        }
    }
    return {};
}

bool contains(const QString& text, const QString& language)
{
    const QString trimmed = TextDiff::trimmedByEdgeCharacters(text);
    if (!holdsLetter(trimmed)) {
        return false;
    }
    EnchantSpellChecker& checker = EnchantSpellChecker::shared();
    const QStringList wordsToCheck = checkedWords(trimmed);
    const QStringList chosen = dictionaries(language, checker.availableDictionaries(), preferredDictionaryNames());
    return std::any_of(chosen.begin(), chosen.end(), [&](const QString& dictionary) {
        return std::all_of(wordsToCheck.begin(), wordsToCheck.end(),
                           [&](const QString& word) { return checker.knows(word, dictionary); });
    });
}

QStringList preferredDictionaryNames()
{
    QStringList names;
    for (const QString& locale : PreferredLanguages::names()) {
        const QString name = dictionaryName(locale);
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

QString dictionaryName(const QString& localeName)
{
    QString name = localeName;
    for (const QChar separator : {QLatin1Char('@'), QLatin1Char('.')}) {
        const qsizetype at = name.indexOf(separator);
        if (at >= 0) {
            name.truncate(at);
        }
    }
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

}
