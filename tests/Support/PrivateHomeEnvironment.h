#pragma once

#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QProcessEnvironment>

// This process's environment with a home and XDG folders of their own in `folder`, for a child
// that must not touch the user's settings and data; the folders are made.
inline QProcessEnvironment privateHomeEnvironment(const TemporaryFolder& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = folder.filePath(QString::fromLatin1(variable));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(variable), path);
    }
    return environment;
}
