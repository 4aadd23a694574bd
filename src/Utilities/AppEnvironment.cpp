#include "Utilities/AppEnvironment.h"

#include "Constants/BuildConfig.h"
#include "Utilities/DefaultsStore.h"

#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace AppEnvironment {

DefaultsStore& defaults()
{
    return DefaultsStore::standard();
}

QString dataFolderName(const QString& appIdentifier)
{
    return appIdentifier == QLatin1String(BuildConfig::developmentAppIdentifier) ? QStringLiteral("Tarvik-Dev")
                                                                                 : QStringLiteral("Tarvik");
}

QString dataDirectory(const QString& baseFolder, const QString& appIdentifier)
{
    return baseFolder + QLatin1Char('/') + dataFolderName(appIdentifier);
}

QString dataDirectory()
{
    static const QString folder = [] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty()) {
            // Nothing Tarvik keeps can be stored without it.
            std::fputs("Tarvik cannot find the user's data folder (is HOME set?) and has to stop.\n", stderr);
            std::exit(EXIT_FAILURE);
        }
        return dataDirectory(base, QString::fromLatin1(BuildConfig::appIdentifier));
    }();
    return folder;
}

}
