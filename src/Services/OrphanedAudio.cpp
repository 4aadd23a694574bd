#include "Services/OrphanedAudio.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>

namespace OrphanedAudio {

namespace {

constexpr std::chrono::milliseconds minimumAge = std::chrono::hours(1);

}

QStringList files(const QStringList& folders, const QSet<QString>& referenced, const QDateTime& now)
{
    QStringList orphans;
    for (const QString& folder : folders) {
        // Links are left alone: their target may belong to anyone.
        const QFileInfoList listing =
            QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& entry : listing) {
            const QString path = QDir::cleanPath(entry.absoluteFilePath());
            if (referenced.contains(path)) {
                continue;
            }
            const QDateTime modified = entry.lastModified();
            if (!modified.isValid() || modified.msecsTo(now) < minimumAge.count()) {
                continue;
            }
            orphans.append(path);
        }
    }
    return orphans;
}

}
