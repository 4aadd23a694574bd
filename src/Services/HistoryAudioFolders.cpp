#include "Services/HistoryAudioFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

HistoryAudioFolders::HistoryAudioFolders(const QString& dataDirectory)
    : recordingsDirectory_(QDir(dataDirectory).filePath(QStringLiteral("Recordings")))
    , historyAudioDirectory_(QDir(dataDirectory).filePath(QStringLiteral("HistoryAudio")))
{
}

std::optional<QString> HistoryAudioFolders::resolvedPathInside(const QString& path) const
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!file.isAbsolute() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return std::nullopt;
    }
    // Only the folder part is resolved: the file itself may be a link, and stays one.
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    if (folder.isEmpty()
        || (folder != QFileInfo(recordingsDirectory_).canonicalFilePath()
            && folder != QFileInfo(historyAudioDirectory_).canonicalFilePath())) {
        return std::nullopt;
    }
    return folder + QLatin1Char('/') + name;
}

void HistoryAudioFolders::removeFile(const QString& path) const
{
    if (const auto resolved = resolvedPathInside(path)) {
        QFile::remove(*resolved);
    }
}
