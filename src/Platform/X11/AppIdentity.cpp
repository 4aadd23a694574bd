#include "Platform/X11/AppIdentity.h"

#include "Constants/BuildConfig.h"
#include "Platform/Desktop/DesktopEntryName.h"
#include "Platform/X11/X11ClientWindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

AppIdentity::AppIdentity(X11ClientWindows& windows, QString procRoot)
    : windows_(windows)
    , procRoot_(std::move(procRoot))
{
}

AppIdentity& AppIdentity::shared()
{
    static AppIdentity identity(X11ClientWindows::shared());
    return identity;
}

std::optional<QString> AppIdentity::environmentValue(qint64 processId, const QByteArray& name) const
{
    QFile file(QStringLiteral("%1/%2/environ").arg(procRoot_).arg(processId));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray prefix = name + '=';
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.startsWith(prefix)) {
            return QString::fromLocal8Bit(entry.mid(prefix.size()));
        }
    }
    return std::nullopt;
}

std::optional<QString> AppIdentity::executableName(qint64 processId) const
{
    const QString processFolder = QStringLiteral("%1/%2").arg(procRoot_).arg(processId);
    const QString target = QFileInfo(processFolder + QStringLiteral("/exe")).symLinkTarget();
    if (!target.isEmpty()) {
        return QFileInfo(target).fileName();
    }
    // Another user's process hides its executable but not its short name.
    QFile comm(processFolder + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (!name.isEmpty()) {
            return name;
        }
    }
    return std::nullopt;
}

AppIdentityEvidence AppIdentity::evidence(qint64 processId)
{
    AppIdentityEvidence evidence;
    for (const std::uint32_t window : windows_.windows(processId)) {
        if (!evidence.gtkApplicationId) {
            evidence.gtkApplicationId = windows_.text(window, "_GTK_APPLICATION_ID");
        }
        if (!evidence.kdeDesktopFile) {
            evidence.kdeDesktopFile = windows_.text(window, "_KDE_NET_WM_DESKTOP_FILE");
        }
        if (!evidence.windowClass) {
            evidence.windowClass = windows_.windowClass(window);
        }
    }
    evidence.flatpakId = environmentValue(processId, "FLATPAK_ID");
    evidence.launchedDesktopFile = environmentValue(processId, "GIO_LAUNCHED_DESKTOP_FILE");
    evidence.executableName = executableName(processId);
    return evidence;
}

std::optional<QString> AppIdentity::identifier(qint64 processId)
{
    if (processId == QCoreApplication::applicationPid()) {
        return QString::fromLatin1(BuildConfig::appIdentifier);
    }
    return evidence(processId).identifier();
}

std::optional<QString> AppIdentity::name(qint64 processId)
{
    const AppIdentityEvidence found = evidence(processId);
    if (const std::optional<QString> id = found.desktopFileId()) {
        // A launched file is known by its path; any other id is looked up where entries live.
        const bool isLaunchedFile =
            found.launchedDesktopFile && QFileInfo(*found.launchedDesktopFile).completeBaseName() == *id;
        const QString path = isLaunchedFile
            ? *found.launchedDesktopFile
            : QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                     QStringLiteral("applications/%1.desktop").arg(*id));
        if (std::optional<QString> name = DesktopEntryName::ofFile(path)) {
            return name;
        }
    }
    return found.windowClass;
}
