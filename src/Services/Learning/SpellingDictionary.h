#pragma once

#include <QString>
#include <QStringList>

// Whether a word or short phrase is spelled correctly in a language, by the system spell checker.
// `dictionaries` is pure; `contains` asks the checker and runs on the main thread only.
namespace SpellingDictionary {

// The dictionary names that serve a language: for "auto" the preferred names that are installed,
// in preferred order; otherwise the first installed name equal to the language or one of its
// aliases, or starting with it and "_" or "-" ("no" tries "nb", "no", then "nn").
QStringList dictionaries(const QString& language, const QStringList& available, const QStringList& preferred);

// True when every word of the text holding a letter is known in one dictionary of the language;
// edge punctuation is ignored, and a text without a letter is never known.
bool contains(const QString& text, const QString& language);

// The user's preferred languages as the spell checker names its dictionaries.
QStringList preferredDictionaryNames();

// A locale name in the spell checker's form: encoding and modifier dropped, "-" as "_"
// ("nb-NO" and "nb_NO.UTF-8@euro" give "nb_NO").
QString dictionaryName(const QString& localeName);

}
