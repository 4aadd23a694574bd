#include "Platform/Desktop/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

FileManagerReveal::FileManagerReveal(QDBusConnection bus, FolderOpener openFolder, std::chrono::milliseconds timeout,
                                     QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , openFolder_(openFolder ? std::move(openFolder) : [](const QUrl& folder) { QDesktopServices::openUrl(folder); })
    , timeout_(timeout)
{
}

FileManagerReveal& FileManagerReveal::shared()
{
    static FileManagerReveal instance(QDBusConnection::sessionBus());
    return instance;
}

void FileManagerReveal::reveal(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, int(timeout_.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, folder] {
        watcher->deleteLater();
        if (watcher->isError()) {
            openFolder_(folder);
        }
    });
}
