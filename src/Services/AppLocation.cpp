#include "Services/AppLocation.h"

AppLocation::Place AppLocation::place(const QString& path, const std::optional<QString>& originalPath,
                                      const QString& home, const QString& downloadFolder)
{
    const QString& candidate = originalPath ? *originalPath : path;
    if (candidate.startsWith(QLatin1String("/opt/")) || candidate.startsWith(QLatin1String("/usr/"))
        || candidate.startsWith(home + QLatin1String("/.local/opt/"))) {
        return Place::applications;
    }
    if (candidate.startsWith(QLatin1String("/media/")) || candidate.startsWith(QLatin1String("/run/media/"))) {
        return Place::diskImage;
    }
    if (!downloadFolder.isEmpty() && candidate.startsWith(downloadFolder + QLatin1Char('/'))) {
        return Place::downloads;
    }
    return Place::elsewhere;
}

std::optional<QString> AppLocation::originalPath(const QString&)
{
    return std::nullopt;
}
