#include "Views/Screens/TranscribeAudio/TranscribableFiles.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace {

bool isAudioOrVideo(const QMimeType& type)
{
    const auto isMedia = [](const QString& name) {
        return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
    };
    if (isMedia(type.name())) {
        return true;
    }
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), isMedia);
}

}

namespace TranscribableFiles {

std::optional<QString> firstDropped(const QList<QUrl>& items)
{
    const QMimeDatabase types;
    for (const QUrl& item : items) {
        if (item.isLocalFile() && isAudioOrVideo(types.mimeTypeForFile(item.toLocalFile()))) {
            return item.toLocalFile();
        }
    }
    return std::nullopt;
}

QStringList chooserNameFilters()
{
    QStringList patterns;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
        if (isAudioOrVideo(type)) {
            patterns += type.globPatterns();
        }
    }
    patterns.removeDuplicates();
    patterns.sort();
    return {QStringLiteral("Audio and video files (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

}
