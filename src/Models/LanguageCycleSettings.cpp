#include "Models/LanguageCycleSettings.h"

#include "Utilities/DefaultsStore.h"
#include "Utilities/IcuText.h"
#include "Utilities/LanguageNames.h"

#include <unicode/locid.h>

namespace LanguageCycleSettings {

QStringList codes(const QString& commaList)
{
    QStringList result;
    for (const QString& piece : commaList.split(QLatin1Char(','))) {
        const QString code = piece.trimmed();
        if (!code.isEmpty() && !result.contains(code, Qt::CaseSensitive)) {
            result.append(code);
        }
    }
    return result;
}

QString activeLanguage(const DefaultsStore& defaults)
{
    return defaults.stringValue(QString::fromLatin1(transcriptionLanguageKey))
        .value_or(QString::fromLatin1(automaticLanguage));
}

QStringList selectedLanguageCodes(const QString& defaultLanguage, const DefaultsStore& defaults)
{
    const QStringList selected =
        codes(defaults.stringValue(QString::fromLatin1(selectedLanguagesKey)).value_or(QString()));
    return selected.isEmpty() ? QStringList {defaultLanguage} : selected;
}

std::optional<QString> nextLanguage(const QString& current, const QStringList& codes)
{
    if (codes.size() < 2) {
        return std::nullopt;
    }
    const qsizetype position = codes.indexOf(current);
    if (position < 0) {
        return codes.first();
    }
    return codes.at((position + 1) % codes.size());
}

void saveSelectedLanguageCodes(const QStringList& selection, DefaultsStore& defaults)
{
    defaults.setValue(QString::fromLatin1(selectedLanguagesKey),
                      codes(selection.join(QLatin1Char(','))).join(QLatin1Char(',')));
}

QString displayName(const QString& code)
{
    if (code == QLatin1String(automaticLanguage)) {
        return QStringLiteral("Auto-detect");
    }
    const auto name = LanguageNames::englishName(code);
    if (!name) {
        return code.toUpper();
    }
    icu::UnicodeString title = IcuText::toIcu(*name);
    title.toTitle(nullptr, icu::Locale::getEnglish());
    return IcuText::fromIcu(title);
}

}
