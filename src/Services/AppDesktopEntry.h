#pragma once

#include <QString>

// The app's own desktop entry, pointed at one install folder: what makes a copy show in the
// applications menu.
namespace AppDesktopEntry {

inline constexpr const char* fileName = "no.kelmora.tarvik.desktop";

// Where launchers look for the user's entries: $XDG_DATA_HOME when it is an absolute path, else
// home + "/.local/share".
QString dataHome(const QString& home);

// The entry with Exec and Icon naming the install folder's executable (taking an address) and icon.
QString text(const QString& installFolder);

// Writes the entry into dataHome + "/applications" in one step; false when that fails.
bool write(const QString& dataHome, const QString& installFolder);

}
