#include "Platform/Spelling/EnchantSpellChecker.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Utilities/PreferredLanguages.h"

#include <QLocale>
#include <algorithm>

namespace WritingSuggestions {

namespace {

constexpr qsizetype mostSpellingLanguages = 4;

// The full code, the base code, and Norwegian Bokmål and Norwegian under each other's name.
QStringList candidates(const QString& language)
{
    const QString full = QString(language).replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString base = full.section(QLatin1Char('_'), 0, 0);
    QStringList codes {full, base};
    if (base == QLatin1String("no")) {
        codes.append(QStringLiteral("nb"));
    } else if (base == QLatin1String("nb")) {
        codes.append(QStringLiteral("no"));
    }
    return codes;
}

QStringList offered(const QStringList& available, const QStringList& languages)
{
    QStringList chosen;
    for (const QString& language : languages) {
        const QStringList codes = candidates(language);
        const auto found =
            std::find_if(codes.begin(), codes.end(), [&](const QString& code) { return available.contains(code); });
        if (found != codes.end() && !chosen.contains(*found)) {
            chosen.append(*found);
        }
    }
    return chosen.mid(0, mostSpellingLanguages);
}

}

QStringList spellingLanguages(const QStringList& available, const QStringList& preferred, const QString& localeName)
{
    if (QStringList chosen = offered(available, preferred); !chosen.isEmpty()) {
        return chosen;
    }
    if (QStringList chosen = offered(available, {localeName}); !chosen.isEmpty()) {
        return chosen;
    }
    const auto english = std::find_if(available.begin(), available.end(), [](const QString& name) {
        return candidates(name).at(1) == QLatin1String("en");
    });
    return english == available.end() ? QStringList() : QStringList {*english};
}

const QStringList& spellingLanguages()
{
    static const QStringList languages = spellingLanguages(EnchantSpellChecker::shared().availableDictionaries(),
                                                           PreferredLanguages::names(), QLocale::system().name());
    return languages;
}

bool isKnownWord(const QString& word)
{
    const QStringList& languages = spellingLanguages();
    return std::any_of(languages.begin(), languages.end(),
                       [&](const QString& language) { return EnchantSpellChecker::shared().knows(word, language); });
}

}
