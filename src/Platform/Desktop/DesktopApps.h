#pragma once

#include "Platform/Desktop/DesktopApp.h"

#include <QMutex>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The installed apps: the desktop entries in the "applications" folder of $XDG_DATA_HOME and of
// each $XDG_DATA_DIRS folder. The earliest folder that holds an id decides what it is, so a
// user's entry with Hidden=true removes the system's entry of that id. Only entries of type
// Application count. Ids are compared without regard to case, as app identities are.
//
// The entries are read on first need and again whenever one of the folders changed since, so a
// newly installed app is known at the next question. Any thread may ask.
//
//     DesktopApps::shared().app(QStringLiteral("org.gnome.TextEditor"))->name  // "Text Editor"
class DesktopApps {
public:
    using DataFolders = std::function<QStringList()>;

    explicit DesktopApps(DataFolders dataFolders = defaultDataFolders, QString localeName = QString());

    static DesktopApps& shared();
    // $XDG_DATA_HOME, then each folder of $XDG_DATA_DIRS.
    static QStringList defaultDataFolders()
    {
        return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    }

    // Every app, shown or not, in the order of their names.
    std::vector<DesktopApp> apps();
    std::optional<DesktopApp> app(const QString& id);
    // The app whose windows carry this WM_CLASS class or whose process runs this executable: an
    // entry naming the class as its StartupWMClass, else one whose id is the class, else the only
    // entry that starts the executable (one started by several entries tells nothing).
    std::optional<QString> windowApp(const std::optional<QString>& windowClass,
                                     const std::optional<QString>& executable);

private:
    struct Index;
    std::shared_ptr<const Index> current();

    DataFolders dataFolders_;
    QString localeName_;
    QMutex mutex_;
    std::shared_ptr<const Index> index_;
};
