#include "Platform/Desktop/DesktopApps.h"

#include "Platform/Desktop/DesktopEntryFile.h"
#include "Utilities/LocalizedStandardOrder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>

struct DesktopApps::Index {
    QStringList folders;
    // When each folder's "applications" folder last changed; invalid for a missing one.
    std::vector<QDateTime> stamps;
    std::vector<DesktopApp> apps; // by name

    const DesktopApp* find(const QString& id) const
    {
        const auto found = std::ranges::find_if(
            apps, [&id](const DesktopApp& app) { return app.id.compare(id, Qt::CaseInsensitive) == 0; });
        return found == apps.end() ? nullptr : &*found;
    }
};

namespace {

QString applicationsFolder(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/applications");
}

std::vector<QDateTime> applicationsFolderStamps(const QStringList& folders)
{
    std::vector<QDateTime> stamps;
    for (const QString& folder : folders) {
        const QFileInfo info(applicationsFolder(folder));
        stamps.push_back(info.isDir() ? info.lastModified() : QDateTime());
    }
    return stamps;
}

bool isTrue(const DesktopEntryFile::Keys& keys, const QString& key)
{
    return keys.value(key).trimmed() == QLatin1String("true");
}

// Nothing for an entry that is no shown or hidden application.
std::optional<DesktopApp> desktopAppOf(const QString& id, const DesktopEntryFile::Keys& keys, const QString& localeName)
{
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") || isTrue(keys, QStringLiteral("Hidden"))) {
        return std::nullopt;
    }
    DesktopApp app;
    app.id = id;
    app.name = DesktopEntryFile::localized(keys, QStringLiteral("Name"), localeName).value_or(id);
    const QString wmClass = keys.value(QStringLiteral("StartupWMClass")).trimmed();
    if (!wmClass.isEmpty()) {
        app.startupWMClass = wmClass;
    }
    app.executable = DesktopEntryFile::executable(keys.value(QStringLiteral("Exec")));
    app.isShown = !isTrue(keys, QStringLiteral("NoDisplay"));
    return app;
}

std::vector<DesktopApp> readDesktopApps(const QStringList& folders, const QString& localeName)
{
    std::vector<DesktopApp> apps;
    QSet<QString> decided; // folded ids; an earlier folder's entry, even a hidden one, wins
    for (const QString& folder : folders) {
        const QDir applications(applicationsFolder(folder));
        const QStringList files =
            applications.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& file : files) {
            const QString id = file.chopped(8);
            if (id.isEmpty() || decided.contains(id.toCaseFolded())) {
                continue;
            }
            decided.insert(id.toCaseFolded());
            if (const auto keys = DesktopEntryFile::keys(applications.filePath(file))) {
                if (std::optional<DesktopApp> app = desktopAppOf(id, *keys, localeName)) {
                    apps.push_back(std::move(*app));
                }
            }
        }
    }
    // Our own collator rather than QString's: the index may be read first on a worker thread,
    // where Qt's per-thread collator is never freed.
    const LocalizedStandardOrder order;
    std::ranges::sort(apps, [&order](const DesktopApp& first, const DesktopApp& second) {
        const int byName = order.compare(first.name, second.name);
        return byName != 0 ? byName < 0 : first.id < second.id;
    });
    return apps;
}

}

DesktopApps::DesktopApps(DataFolders dataFolders, QString localeName)
    : dataFolders_(std::move(dataFolders))
    , localeName_(localeName.isEmpty() ? QLocale().name() : std::move(localeName))
{
}

DesktopApps& DesktopApps::shared()
{
    static DesktopApps apps;
    return apps;
}

std::shared_ptr<const DesktopApps::Index> DesktopApps::current()
{
    const QStringList folders = dataFolders_();
    std::vector<QDateTime> stamps = applicationsFolderStamps(folders);
    QMutexLocker lock(&mutex_);
    if (!index_ || index_->folders != folders || index_->stamps != stamps) {
        auto index = std::make_shared<Index>();
        index->folders = folders;
        index->stamps = std::move(stamps);
        index->apps = readDesktopApps(folders, localeName_);
        index_ = std::move(index);
    }
    return index_;
}

std::vector<DesktopApp> DesktopApps::apps()
{
    return current()->apps;
}

std::optional<DesktopApp> DesktopApps::app(const QString& id)
{
    const std::shared_ptr<const Index> index = current();
    const DesktopApp* found = index->find(id);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<QString> DesktopApps::windowApp(const std::optional<QString>& windowClass,
                                              const std::optional<QString>& executable)
{
    const std::shared_ptr<const Index> index = current();
    if (windowClass && !windowClass->isEmpty()) {
        const auto byClass = std::ranges::find_if(index->apps, [&windowClass](const DesktopApp& app) {
            return app.startupWMClass && app.startupWMClass->compare(*windowClass, Qt::CaseInsensitive) == 0;
        });
        if (byClass != index->apps.end()) {
            return byClass->id;
        }
        if (const DesktopApp* byId = index->find(*windowClass)) {
            return byId->id;
        }
    }
    if (executable && !executable->isEmpty()) {
        std::optional<QString> only;
        for (const DesktopApp& app : index->apps) {
            if (app.executable == *executable) {
                if (only) {
                    return std::nullopt;
                }
                only = app.id;
            }
        }
        return only;
    }
    return std::nullopt;
}
