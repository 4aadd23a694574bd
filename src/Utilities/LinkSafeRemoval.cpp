#include "Utilities/LinkSafeRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LinkSafeRemoval {

bool remove(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (info.isSymLink() || !info.isDir()) {
        return QFile::remove(path);
    }
    // Removes links inside as links; it only descends into real folders.
    return QDir(path).removeRecursively();
}

}
