#pragma once

#include <QString>
#include <optional>

// Where the running install lies, judged from its path alone.
namespace AppLocation {

enum class Place { applications, diskImage, downloads, elsewhere };

// The install folder's kind of place: a lasting place (/opt, /usr, ~/.local/opt), removable
// media, or the download folder. All tests are case-sensitive prefix tests that include the
// trailing slash, so "/optional/…" is not "/opt/…". The download folder is passed in because the
// user may have moved it away from home + "/Downloads".
Place place(const QString& path, const std::optional<QString>& originalPath, const QString& home,
            const QString& downloadFolder);

// Linux starts programs where they lie, so there is never a hidden original to look through to.
std::optional<QString> originalPath(const QString& path);

}
