#include "Views/Screens/History/HistoryAppIconProvider.h"

#include "Platform/Desktop/AppIcons.h"

#include <QUrl>

HistoryAppIconProvider::HistoryAppIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QString HistoryAppIconProvider::source(const std::optional<QString>& appId)
{
    // Only a found icon gets a source, so the image never fails to load (and warns) for an app
    // that is not installed.
    if (!appId || AppIcons::icon(*appId, iconSize).isNull()) {
        return {};
    }
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(providerId), QString::fromLatin1(QUrl::toPercentEncoding(*appId)));
}

QImage HistoryAppIconProvider::requestImage(const QString& id, QSize* size, const QSize& /*requestedSize*/)
{
    const QImage image = AppIcons::icon(QUrl::fromPercentEncoding(id.toUtf8()), iconSize);
    if (size) {
        *size = image.size();
    }
    return image;
}
