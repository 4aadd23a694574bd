#include "Models/LanguageSelection.h"

#include "Models/LanguageCycleSettings.h"
#include "Utilities/DefaultsStore.h"

namespace {

constexpr qsizetype mostRecentLanguageCodes = 5;

}

StoredLanguages StoredLanguages::read(const DefaultsStore& defaults)
{
    return {
        LanguageCycleSettings::activeLanguage(defaults),
        defaults.stringValue(QString::fromLatin1(LanguageCycleSettings::selectedLanguagesKey)).value_or(QString()),
        defaults.stringValue(QString::fromLatin1(LanguageCycleSettings::recentLanguagesKey)).value_or(QString()),
    };
}

void StoredLanguages::write(const StoredLanguages& before, DefaultsStore& defaults) const
{
    if (active != before.active) {
        defaults.setValue(QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey), active);
    }
    if (selected != before.selected) {
        defaults.setValue(QString::fromLatin1(LanguageCycleSettings::selectedLanguagesKey), selected);
    }
    if (recent != before.recent) {
        defaults.setValue(QString::fromLatin1(LanguageCycleSettings::recentLanguagesKey), recent);
    }
}

namespace LanguageSelection {

QStringList recentLanguageCodes(const QString& recent)
{
    return recent.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QStringList selectedLanguageCodes(const StoredLanguages& languages)
{
    const QStringList selected = LanguageCycleSettings::codes(languages.selected);
    return selected.isEmpty() ? QStringList {languages.active} : selected;
}

QString updateRecentLanguages(const QString& recent, const QString& code)
{
    if (code == QLatin1String(LanguageCycleSettings::automaticLanguage)) {
        return recent;
    }
    QStringList codes {code};
    for (const QString& earlier : recentLanguageCodes(recent)) {
        if (earlier != code) {
            codes.append(earlier);
        }
    }
    return codes.mid(0, mostRecentLanguageCodes).join(QLatin1Char(','));
}

StoredLanguages selectActiveLanguage(StoredLanguages languages, const QString& code)
{
    if (!selectedLanguageCodes(languages).contains(code)) {
        return languages;
    }
    languages.active = code;
    languages.recent = updateRecentLanguages(languages.recent, code);
    return languages;
}

StoredLanguages toggleLanguageSelection(StoredLanguages languages, const QString& code)
{
    QStringList selected = selectedLanguageCodes(languages);
    if (selected.contains(code)) {
        // The last selected language stays.
        if (selected.size() < 2) {
            return languages;
        }
        selected.removeAll(code);
        if (languages.active == code) {
            languages.active = selected.first();
            languages.recent = updateRecentLanguages(languages.recent, languages.active);
        }
    } else {
        selected.append(code);
    }
    languages.selected = selected.join(QLatin1Char(','));
    return languages;
}

}
