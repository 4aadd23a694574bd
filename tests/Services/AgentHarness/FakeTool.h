#pragma once

#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Writes a shell script into the folder and makes it executable: a stand-in for an agent tool
// or a login shell, answering by its arguments.
inline QString writeFakeTool(const TemporaryFolder& folder, const QString& relativePath, const QByteArray& script)
{
    folder.writeFile(relativePath, "#!/bin/sh\n" + script);
    const QString path = folder.filePath(relativePath);
    QFile::setPermissions(path,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                              | QFile::ReadOther | QFile::ExeOther);
    return path;
}

// The lines a fake tool appended to its log, one a run; none before its first run.
inline QStringList loggedRuns(const QString& path)
{
    QFile log(path);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                         : QStringList();
}
