#pragma once

#include <QString>

// The licence notices of the open-source software Tarvik contains, as the acknowledgements
// sheet shows them.
namespace LicenseNotices {

// The notices shipped with the app.
inline constexpr const char* resourcePath = ":/notices/ThirdPartyNotices.txt";

// The file's text, read as strict UTF-8; a missing or unreadable file, or bytes that are not
// UTF-8, give a sentence that says the notices could not be loaded.
QString load(const QString& path = QString::fromLatin1(resourcePath));

}
