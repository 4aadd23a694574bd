#pragma once

#include <QString>

class DefaultsStore;

// The two places where Tarvik keeps what it stores: the defaults store (settings and small
// values) and the data folder (files). Both are fixed once first read; reading creates nothing.
namespace AppEnvironment {

DefaultsStore& defaults();

// ~/.local/share/Tarvik, or Tarvik-Dev for the development build.
QString dataDirectory();

// "Tarvik-Dev" for exactly the development build's id, "Tarvik" for any other id or none.
QString dataFolderName(const QString& appIdentifier);

// The data folder under a given base folder for a given app id.
QString dataDirectory(const QString& baseFolder, const QString& appIdentifier);

}
