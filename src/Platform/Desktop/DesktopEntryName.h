#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

// The name an app shows in the applications menu: the Name of its desktop entry.
namespace DesktopEntryName {

// The Name in the file's own [Desktop Entry] group, in the user's language where the file gives
// one; nothing when the file cannot be read or has none.
std::optional<QString> ofFile(const QString& path);

// The Name of the entry "<id>.desktop" in the "applications" folder of the first data folder that
// has one (DesktopEntryFile::find).
std::optional<QString>
ofApp(const QString& id,
      const QStringList& dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));

}
