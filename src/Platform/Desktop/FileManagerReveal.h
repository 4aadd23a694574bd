#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1.ShowItems).
// When no file manager answers, with an error or not within the timeout, the folder that holds
// the file is opened instead. Nothing waits on the main thread meanwhile. Main thread only.
class FileManagerReveal : public QObject {
    Q_OBJECT

public:
    using FolderOpener = std::function<void(const QUrl& folder)>;
    static constexpr std::chrono::milliseconds replyTimeout {2000};

    // Without an opener the folder opens in the desktop's default way.
    explicit FileManagerReveal(QDBusConnection bus, FolderOpener openFolder = nullptr,
                               std::chrono::milliseconds timeout = replyTimeout, QObject* parent = nullptr);

    // Over the session bus.
    static FileManagerReveal& shared();

    void reveal(const QString& path);

private:
    QDBusConnection bus_;
    FolderOpener openFolder_;
    std::chrono::milliseconds timeout_;
};
