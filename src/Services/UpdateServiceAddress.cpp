#include "Services/UpdateServiceAddress.h"

#include "Constants/BuildConfig.h"

namespace {

bool isInlineSpace(QChar character)
{
    return character.isSpace() && character != QLatin1Char('\n') && character != QLatin1Char('\r');
}

QString withoutInlineSpaceAround(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isInlineSpace(text[start])) {
        ++start;
    }
    while (end > start && isInlineSpace(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

}

std::optional<QUrl> UpdateServiceAddress::fromSetting(const QString& setting)
{
    const QString text = withoutInlineSpaceAround(setting);
    if (text.isEmpty() || text.startsWith(QLatin1String("$("))) {
        return std::nullopt;
    }
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty() || address.scheme() != QLatin1String("https")) {
        return std::nullopt;
    }
    return address;
}

const std::optional<QUrl>& UpdateServiceAddress::configured()
{
    static const std::optional<QUrl> address = fromSetting(QString::fromUtf8(BuildConfig::websiteURL));
    return address;
}

QUrl UpdateServiceAddress::manifestURL(const QUrl& website)
{
    QString path = website.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    QUrl url = website;
    url.setPath(path + QLatin1String("updates/latest.json"), QUrl::TolerantMode);
    return url;
}
