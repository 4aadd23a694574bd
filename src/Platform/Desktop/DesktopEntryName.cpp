#include "Platform/Desktop/DesktopEntryName.h"

#include "Platform/Desktop/DesktopEntryFile.h"

#include <QLocale>

std::optional<QString> DesktopEntryName::ofFile(const QString& path)
{
    const std::optional<DesktopEntryFile::Keys> keys = DesktopEntryFile::keys(path);
    return keys ? DesktopEntryFile::localized(*keys, QStringLiteral("Name"), QLocale().name()) : std::nullopt;
}

std::optional<QString> DesktopEntryName::ofApp(const QString& id, const QStringList& dataFolders)
{
    const auto path = DesktopEntryFile::find(id, dataFolders);
    return path ? ofFile(*path) : std::nullopt;
}
