#include "Platform/X11/AppIdentity.h"

#include "Constants/BuildConfig.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Platform/Desktop/DesktopEntryName.h"
#include "Platform/X11/X11ClientWindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

AppIdentity::AppIdentity(X11ClientWindows& windows, DesktopApps& apps, QString procRoot)
    : windows_(windows)
    , apps_(apps)
    , procRoot_(std::move(procRoot))
{
}

AppIdentity& AppIdentity::shared()
{
    static AppIdentity identity(X11ClientWindows::shared(), DesktopApps::shared());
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
    const AppIdentityEvidence found = evidence(processId);
    if (std::optional<QString> id = found.desktopFileId()) {
        return id;
    }
    if (std::optional<QString> id = apps_.windowApp(found.windowClass, found.executableName)) {
        return id;
    }
    return found.identifier();
}

std::optional<QString> AppIdentity::name(qint64 processId)
{
    const AppIdentityEvidence found = evidence(processId);
    if (found.launchedDesktopFile) {
        // A launched file is known by its path, which may lie outside the data folders.
        const std::optional<QString> id = found.desktopFileId();
        if (id && QFileInfo(*found.launchedDesktopFile).completeBaseName() == *id) {
            if (std::optional<QString> name = DesktopEntryName::ofFile(*found.launchedDesktopFile)) {
                return name;
            }
        }
    }
    std::optional<QString> id = found.desktopFileId();
    if (!id) {
        id = apps_.windowApp(found.windowClass, found.executableName);
    }
    if (id) {
        if (std::optional<DesktopApp> app = apps_.app(*id)) {
            return app->name;
        }
    }
    return found.windowClass;
}
