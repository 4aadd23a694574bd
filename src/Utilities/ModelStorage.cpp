#include "Utilities/ModelStorage.h"

#include "Utilities/PlainFolderName.h"

#include <QDir>
#include <QStringList>

namespace ModelStorage {

QString whisperModelsBase(const QString& dataDirectory)
{
    return dataDirectory + QStringLiteral("/models");
}

std::optional<QString> whisperModelsDirectory(const QString& repository, const QString& dataDirectory)
{
    QString folder = whisperModelsBase(dataDirectory);
    for (const QString& piece : repository.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!PlainFolderName::isPlain(piece)) {
            return std::nullopt;
        }
        folder += QLatin1Char('/') + piece;
    }
    return folder;
}

std::optional<QString> ensureWhisperModelsDirectory(const QString& repository, const QString& dataDirectory)
{
    const auto folder = whisperModelsDirectory(repository, dataDirectory);
    if (folder) {
        QDir().mkpath(*folder);
    }
    return folder;
}

std::optional<QString> whisperModelFolder(const QString& repository, const QString& variant,
                                          const QString& dataDirectory)
{
    const auto repositoryFolder = whisperModelsDirectory(repository, dataDirectory);
    if (!repositoryFolder || !PlainFolderName::isPlain(variant)) {
        return std::nullopt;
    }
    return *repositoryFolder + QLatin1Char('/') + variant;
}

}
