#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DefaultsStore;

// Stateless helpers over the transcription-language settings: the selection the dictation key
// cycles through (a comma list under `selectedTranscriptionLanguages`) and the next language.
namespace LanguageCycleSettings {

inline constexpr const char* transcriptionLanguageKey = "transcriptionLanguage";
inline constexpr const char* selectedLanguagesKey = "selectedTranscriptionLanguages";
// The languages last chosen in the recorder pill, most recent first.
inline constexpr const char* recentLanguagesKey = "recentTranscriptionLanguages";
inline constexpr const char* automaticLanguage = "auto";

// The codes of a comma list: trimmed, empty pieces dropped, repeats (exact match) dropped, in order.
QStringList codes(const QString& commaList);
// The language the next recording uses; "auto" when none is stored.
QString activeLanguage(const DefaultsStore& defaults);
// The languages the key cycles through; just the given language when no selection is stored.
QStringList selectedLanguageCodes(const QString& defaultLanguage, const DefaultsStore& defaults);
// The code after the current one, wrapping; the first code when the current one is not in the
// list; none with fewer than two codes.
std::optional<QString> nextLanguage(const QString& current, const QStringList& codes);
void saveSelectedLanguageCodes(const QStringList& codes, DefaultsStore& defaults);
// A readable English name for any code: "Auto-detect" for "auto", the locale data's name
// capitalised word by word ("Norwegian"), or the code in upper case when there is none ("QQ").
QString displayName(const QString& code);

}
