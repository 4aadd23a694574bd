#pragma once

#include <QHash>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

// Finding an app's desktop entry and reading its keys.
namespace DesktopEntryFile {

// The keys of one entry's own [Desktop Entry] group, their values with the string escapes
// (\s, \n, \t, \r, \\) read back. The first of a key given twice counts.
using Keys = QHash<QString, QString>;

// The path of "<id>.desktop" in the "applications" folder of the first data folder that has one.
// An id with anything but letters, digits, ".", "_" and "-" finds nothing, so text from other
// apps never shapes a path.
std::optional<QString>
find(const QString& id,
     const QStringList& dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));

// Nothing when the file cannot be read.
std::optional<Keys> keys(const QString& path);

// The value of `key` in the file's own [Desktop Entry] group; nothing when the file cannot be
// read or the value is missing or empty.
std::optional<QString> value(const QString& path, const QString& key);

// The value of `key` for the locale ("nb_NO", "sr_RS@latin"), tried as key[lang_COUNTRY@MODIFIER],
// key[lang_COUNTRY], key[lang@MODIFIER], key[lang] and then key alone; nothing when all are
// missing or empty.
std::optional<QString> localized(const Keys& keys, const QString& key, const QString& localeName);

// The file name of the program an Exec value starts ("/usr/bin/gedit %U" gives "gedit"), read
// with its quoting; nothing for an empty value.
std::optional<QString> executable(const QString& exec);
}
