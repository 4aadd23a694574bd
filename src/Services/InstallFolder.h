#pragma once

#include <QString>
#include <optional>

// A Tarvik install as a release archive lays it out: one folder holding "bin/tarvik" and
// "tarvik-install.json" ({"id", "version"}). Distribution packages and build trees have no such
// file, so they are never replaced or moved.
namespace InstallFolder {

inline constexpr const char* executableName = "bin/tarvik";
inline constexpr const char* manifestName = "tarvik-install.json";
inline constexpr const char* iconName = "share/icons/hicolor/scalable/apps/no.kelmora.tarvik.svg";
inline constexpr const char* tarvikIdentifier = "no.kelmora.tarvik";

// The folder above "bin/" of the executable's real path, when that folder holds the install
// file; none otherwise.
std::optional<QString> containing(const QString& executablePath);

// The "id" of the folder's install file; none when the file is missing or unreadable, an empty
// text when it names no id.
std::optional<QString> identifier(const QString& folder);

// The first top-level folder (in name order) that holds "bin/tarvik"; none when there is none.
std::optional<QString> firstAppFolder(const QString& unpackedRoot);

}
