#include "Platform/Desktop/AppIcons.h"

#include "Platform/Desktop/DesktopEntryFile.h"

#include <QDir>
#include <QHash>
#include <QIcon>

namespace {

QImage loadAppIcon(const QString& id, QSize size, const QStringList& dataFolders)
{
    const auto entry = DesktopEntryFile::find(id, dataFolders);
    const auto name = entry ? DesktopEntryFile::value(*entry, QStringLiteral("Icon")) : std::nullopt;
    if (!name) {
        return {};
    }
    if (QDir::isAbsolutePath(*name)) {
        return QImage(*name);
    }
    const QIcon themed = QIcon::fromTheme(*name);
    return themed.isNull() ? QImage() : themed.pixmap(size).toImage();
}

}

QImage AppIcons::icon(const QString& id, QSize size, const QStringList& dataFolders)
{
    static QHash<QString, QImage> found;
    if (const auto cached = found.constFind(id); cached != found.constEnd()) {
        return *cached;
    }
    QImage image = loadAppIcon(id, size, dataFolders);
    if (!image.isNull()) {
        found.insert(id, image);
    }
    return image;
}
