#pragma once

#include <QString>
#include <QStringList>

class DefaultsStore;

// The three stored language settings as their texts, and what choosing a language does to them:
// the active language, the languages the dictation key switches between, and the languages
// recently made active.
struct StoredLanguages {
    QString active; // a code, or "auto"
    QString selected; // codes joined by ",", in the order they were added; may hold "auto"
    QString recent; // codes joined by ",", newest first, at most five, never "auto"

    // As stored; an absent active language is "auto", the absent lists are empty.
    static StoredLanguages read(const DefaultsStore& defaults);
    // Writes only the texts that differ from `before`.
    void write(const StoredLanguages& before, DefaultsStore& defaults) const;

    bool operator==(const StoredLanguages&) const = default;
};

namespace LanguageSelection {

// The recent list split at commas, empty pieces dropped (no trimming, repeats kept).
QStringList recentLanguageCodes(const QString& recent);
// The selected languages; just the active one while none is stored.
QStringList selectedLanguageCodes(const StoredLanguages& languages);
// The code first, each other entry once after it, five at most; "auto" changes nothing.
QString updateRecentLanguages(const QString& recent, const QString& code);
// Makes a selected language the active one and the newest recent one; any other code changes
// nothing.
StoredLanguages selectActiveLanguage(StoredLanguages languages, const QString& code);
// Adds the code at the end, or removes it unless it is the last one; removing the active
// language makes the first remaining one active.
StoredLanguages toggleLanguageSelection(StoredLanguages languages, const QString& code);

}
