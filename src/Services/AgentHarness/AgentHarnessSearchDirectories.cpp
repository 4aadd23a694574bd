#include "Services/AgentHarness/AgentHarnessSearchDirectories.h"

#include "Utilities/NumericStringOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace AgentHarnessSearchDirectories {

namespace {

const QStringList perUserToolFolders {
    QStringLiteral(".local/bin"),        QStringLiteral(".claude/local"),
    QStringLiteral(".factory/bin"),      QStringLiteral(".npm-global/bin"),
    QStringLiteral(".bun/bin"),          QStringLiteral(".volta/bin"),
    QStringLiteral(".local/share/pnpm"), QStringLiteral(".yarn/bin"),
    QStringLiteral(".asdf/shims"),       QStringLiteral(".local/share/mise/shims"),
};

const QString nvmVersionsFolder = QStringLiteral(".nvm/versions/node");

const QStringList systemFolders {
    QStringLiteral("/home/linuxbrew/.linuxbrew/bin"),
    QStringLiteral("/usr/local/bin"),
    QStringLiteral("/usr/bin"),
    QStringLiteral("/bin"),
    QStringLiteral("/usr/sbin"),
    QStringLiteral("/sbin"),
};

QString joined(const QString& folder, const QString& relativePath)
{
    return folder + QLatin1Char('/') + relativePath;
}

}

QStringList searchDirectories(const QString& shellPath, const QString& appPath, const QString& home)
{
    QStringList directories = unique(paths(shellPath) + fallbackDirectories(home) + paths(appPath));
    directories.removeIf([](const QString& directory) { return !QFileInfo::exists(directory); });
    return directories;
}

QStringList paths(const QString& value)
{
    QStringList folders = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders.removeIf([](const QString& folder) { return !folder.startsWith(QLatin1Char('/')); });
    return folders;
}

QStringList fallbackDirectories(const QString& home)
{
    QStringList directories;
    for (const QString& folder : perUserToolFolders) {
        directories.append(joined(home, folder));
    }
    directories += nvmDirectories(home);
    directories += systemFolders;
    return directories;
}

QStringList nvmDirectories(const QString& home)
{
    const QString versions = joined(home, nvmVersionsFolder);
    QStringList names = QDir(versions).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return NumericStringOrder::compare(a, b) > 0; });
    QStringList directories;
    for (const QString& name : names) {
        directories.append(joined(versions, name + QStringLiteral("/bin")));
    }
    return directories;
}

QStringList unique(const QStringList& paths)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (!path.isEmpty() && !seen.contains(path)) {
            seen.insert(path);
            kept.append(path);
        }
    }
    return kept;
}

}
