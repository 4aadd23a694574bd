#include "Platform/Desktop/DesktopEntryName.h"

#include "Platform/Desktop/DesktopEntryFile.h"

std::optional<QString> DesktopEntryName::ofFile(const QString& path)
{
    return DesktopEntryFile::value(path, QStringLiteral("Name"));
}

std::optional<QString> DesktopEntryName::ofApp(const QString& id, const QStringList& dataFolders)
{
    const auto path = DesktopEntryFile::find(id, dataFolders);
    return path ? ofFile(*path) : std::nullopt;
}
