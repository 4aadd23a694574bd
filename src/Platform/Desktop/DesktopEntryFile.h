#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

// Finding an app's desktop entry and reading its keys.
namespace DesktopEntryFile {

// The path of "<id>.desktop" in the "applications" folder of the first data folder that has one.
// An id with anything but letters, digits, ".", "_" and "-" finds nothing, so text from other
// apps never shapes a path.
std::optional<QString>
find(const QString& id,
     const QStringList& dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));

// The value of `key` in the file's own [Desktop Entry] group; nothing when the file cannot be
// read or the value is missing or empty.
std::optional<QString> value(const QString& path, const QString& key);

}
