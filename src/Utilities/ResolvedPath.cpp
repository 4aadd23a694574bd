#include "Utilities/ResolvedPath.h"

#include <QFileInfo>

QString resolvingSymlinks(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}
