#include "Services/InstallFolder.h"

#include "Utilities/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::optional<QString> InstallFolder::containing(const QString& executablePath)
{
    const QFileInfo executable(QFileInfo(executablePath).canonicalFilePath());
    const QDir bin = executable.absoluteDir();
    if (executable.filePath().isEmpty() || bin.dirName() != QLatin1String("bin")) {
        return std::nullopt;
    }
    const QString folder = QFileInfo(bin.absolutePath()).absolutePath();
    if (!QFileInfo(QDir(folder).filePath(QLatin1String(manifestName))).isFile()) {
        return std::nullopt;
    }
    return folder;
}

std::optional<QString> InstallFolder::identifier(const QString& folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(manifestName)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const std::optional<Json::json> document = Json::parse(file.read(64 * 1024));
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    const auto found = document->find("id");
    return found != document->end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                          : QString();
}

std::optional<QString> InstallFolder::firstAppFolder(const QString& unpackedRoot)
{
    const QDir root(unpackedRoot);
    for (const QString& name :
         root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        const QFileInfo executable(root.filePath(name + QLatin1Char('/') + QLatin1String(executableName)));
        if (executable.isFile() && !executable.isSymLink()) {
            return root.filePath(name);
        }
    }
    return std::nullopt;
}
