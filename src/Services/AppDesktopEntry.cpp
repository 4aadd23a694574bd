#include "Services/AppDesktopEntry.h"

#include "Services/InstallFolder.h"
#include "Utilities/DesktopEntryValue.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString AppDesktopEntry::dataHome(const QString& home)
{
    const QString configured = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    return QDir::isAbsolutePath(configured) ? configured : home + QLatin1String("/.local/share");
}

QString AppDesktopEntry::text(const QString& installFolder)
{
    QFile resource(QStringLiteral(":/desktop/%1").arg(QLatin1String(fileName)));
    if (!resource.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QDir folder(installFolder);
    QStringList lines = QString::fromUtf8(resource.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("Exec="))) {
            line = QLatin1String("Exec=")
                + DesktopEntryValue::exec(folder.filePath(QLatin1String(InstallFolder::executableName)))
                // The launcher puts a tarvik:// address it opens here.
                + QLatin1String(" %u");
        } else if (line.startsWith(QLatin1String("Icon="))) {
            line = QLatin1String("Icon=")
                + DesktopEntryValue::string(folder.filePath(QLatin1String(InstallFolder::iconName)));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

bool AppDesktopEntry::write(const QString& dataHome, const QString& installFolder)
{
    const QString applications = QDir(dataHome).filePath(QStringLiteral("applications"));
    const QString entry = text(installFolder);
    if (entry.isEmpty() || !QDir().mkpath(applications)) {
        return false;
    }
    QSaveFile file(QDir(applications).filePath(QLatin1String(fileName)));
    return file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) >= 0 && file.commit();
}
