#include "Platform/Recognition/TesseractLanguages.h"

#include <QHash>
#include <QRegularExpression>
#include <unicode/locid.h>
#include <unicode/uloc.h>

namespace {

// Three-letter codes to two-letter ones, from ICU's table of the ISO 639 languages.
QHash<QString, QString> twoLetterCodes()
{
    QHash<QString, QString> codes;
    for (const char* const* code = uloc_getISOLanguages(); *code; ++code) {
        const icu::Locale locale(*code);
        const QString threeLetter = QString::fromLatin1(locale.getISO3Language());
        if (!threeLetter.isEmpty()) {
            codes.insert(threeLetter, QString::fromLatin1(*code));
        }
    }
    // Tesseract names Chinese by the older bibliographic code, which ICU's table leaves out.
    codes.insert(QStringLiteral("chi"), QStringLiteral("zh"));
    return codes;
}

QStringList candidateBases(const QString& dictationLanguage)
{
    const QString base = dictationLanguage.toLower().section(QLatin1Char('-'), 0, 0);
    if (base.isEmpty() || base == QLatin1String("auto")) {
        return {};
    }
    QStringList bases {base};
    // Norwegian dictation, in either written form, reads text in both.
    if (base == QLatin1String("nb") || base == QLatin1String("nn") || base == QLatin1String("no")) {
        bases << QStringLiteral("no") << QStringLiteral("nb");
    }
    return bases;
}

}

std::optional<QString> TesseractLanguages::isoCode(const QString& pack)
{
    static const QHash<QString, QString> codes = twoLetterCodes();
    static const QRegularExpression separator(QStringLiteral("[_-]"));
    const QString base = pack.section(separator, 0, 0).toLower();
    const auto found = codes.constFind(base);
    return found == codes.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QString TesseractLanguages::chosen(const QStringList& dictationLanguages, const QStringList& installedPacks)
{
    QStringList packs;
    for (const QString& language : dictationLanguages) {
        const QStringList bases = candidateBases(language);
        for (const QString& pack : installedPacks) {
            const std::optional<QString> code = isoCode(pack);
            if (code && bases.contains(*code) && !packs.contains(pack)) {
                packs.append(pack);
            }
        }
    }
    return packs.isEmpty() ? QStringLiteral("eng") : packs.join(QLatin1Char('+'));
}
