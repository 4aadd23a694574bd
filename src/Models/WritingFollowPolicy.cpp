#include "Models/WritingFollowPolicy.h"

#include "Constants/BuildConfig.h"
#include "Utilities/TextMetrics.h"

#include <QUrl>
#include <algorithm>
#include <unicode/uchar.h>

namespace {

// The Unicode form of a host, lower-cased; hosts that are not valid international names stay as
// they are.
QString unicodeHost(const QString& host)
{
    const QString lowered = host.toLower();
    const QByteArray ascii = QUrl::toAce(lowered, QUrl::IgnoreIDNWhitelist);
    if (ascii.isEmpty()) {
        return lowered;
    }
    return QUrl::fromAce(ascii, QUrl::IgnoreIDNWhitelist).toLower();
}

// A letter or digit in the Unicode sense, judged by the character's first code point so that
// letters written with combining marks count as letters; or "." or "-".
bool isHostCharacter(const QString& character)
{
    const char32_t first = character.toUcs4().value(0);
    return first == U'.' || first == U'-' || u_isUAlphabetic(static_cast<UChar32>(first))
        || u_getIntPropertyValue(static_cast<UChar32>(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}

bool WritingFollowPolicy::isActive() const
{
    return learns || suggests;
}

bool WritingFollowPolicy::excludesApp(const std::optional<QString>& app) const
{
    if (!app || app->isEmpty()) {
        return true;
    }
    if (*app == QLatin1String(BuildConfig::appIdentifier)) {
        return true;
    }
    return excludedApps.contains(app->toLower());
}

bool WritingFollowPolicy::excludesHost(const std::optional<QString>& host) const
{
    if (!host || host->isEmpty()) {
        return false;
    }
    const QString compared = unicodeHost(*host);
    return std::any_of(excludedSites.begin(), excludedSites.end(), [&](const QString& site) {
        return compared == site || compared.endsWith(QLatin1Char('.') + site);
    });
}

std::optional<QString> WritingFollowPolicy::site(const QString& text)
{
    QString typed = text.trimmed().toLower();
    if (typed.isEmpty()) {
        return std::nullopt;
    }
    if (!typed.contains(QStringLiteral("://"))) {
        typed.prepend(QStringLiteral("https://"));
    }
    const QUrl url(typed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    QString host = QUrl::fromAce(url.host(QUrl::EncodeUnicode).toLatin1(), QUrl::IgnoreIDNWhitelist).toLower();
    if (host.startsWith(QStringLiteral("www."))) {
        host.remove(0, 4);
    }
    if (!host.contains(QLatin1Char('.')) || host.startsWith(QLatin1Char('.')) || host.endsWith(QLatin1Char('.'))) {
        return std::nullopt;
    }
    const QStringList characters = TextMetrics::graphemes(host);
    if (!std::all_of(characters.begin(), characters.end(), isHostCharacter)) {
        return std::nullopt;
    }
    return host;
}
