#include "Platform/Language/Cld2LanguageIdentifier.h"

#include <array>
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

namespace {

// CLD2's content-language hint: comma-separated codes, each weighing the same. CLD2 names
// Bokmål "no" and Nynorsk "nn", so a hint of Norwegian boosts both.
QByteArray contentLanguageHint(const QStringList& hints)
{
    QStringList codes;
    for (const QString& hint : hints) {
        codes.append(hint == QLatin1String("no") ? QStringLiteral("no,nn") : hint);
    }
    return codes.join(QLatin1Char(',')).toUtf8();
}

}

std::optional<LanguageIdentifier::Guess> Cld2LanguageIdentifier::mostLikely(const QString& text,
                                                                            const QStringList& hints) const
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray hint = contentLanguageHint(hints);
    const CLD2::CLDHints cldHints {hint.isEmpty() ? nullptr : hint.constData(), nullptr, CLD2::UNKNOWN_ENCODING,
                                   CLD2::UNKNOWN_LANGUAGE};
    std::array<CLD2::Language, 3> languages {};
    std::array<int, 3> percents {};
    std::array<double, 3> scores {};
    int textBytes = 0;
    bool isReliable = false;
    int validPrefixBytes = 0;
    const CLD2::Language language = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.constData(), int(utf8.size()), true, &cldHints, 0, languages.data(), percents.data(), scores.data(),
        nullptr, &textBytes, &isReliable, &validPrefixBytes);
    if (!isReliable || language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE) {
        return std::nullopt;
    }
    int percent = 0;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i] == language) {
            percent = percents[i];
            break;
        }
    }
    return Guess {QString::fromLatin1(CLD2::LanguageCode(language)), percent / 100.0};
}
