#include "Services/PrivateUserData.h"

#include "Services/HistoryAudioFolders.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace PrivateUserData {

namespace {

void makePrivateEntry(const QString& path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return;
    }
    // Only what differs, so the files' change times, which backup tools go by, stay.
    if (S_ISDIR(status.st_mode) && (status.st_mode & 07777) != 0700) {
        try {
            PrivateJSONFile::makePrivateFolder(path);
        } catch (const PrivateJSONFile::WriteError&) {
        }
    } else if (S_ISREG(status.st_mode) && (status.st_mode & 07777) != 0600) {
        PrivateJSONFile::makePrivate(path);
    }
}

}

void makePrivateTree(const QString& folder)
{
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        return;
    }
    makePrivateEntry(folder);
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        makePrivateEntry(entries.next());
    }
}

void secure(const QString& dataDirectory)
{
    try {
        PrivateJSONFile::makePrivateFolder(dataDirectory);
    } catch (const PrivateJSONFile::WriteError&) {
        return;
    }
    const HistoryAudioFolders audio(dataDirectory);
    QStringList contentFolders = audio.directories();
    // Learned data, knowledge, the writing companion's notes and tallies, the rewriting settings
    // and the preferences' copy, and the knowledge backup's working copy.
    for (const char* name : {"Learning", "Knowledge", "Writing", "Settings", "Backup"}) {
        contentFolders.append(QDir(dataDirectory).filePath(QString::fromLatin1(name)));
    }
    for (const QString& folder : contentFolders) {
        makePrivateTree(folder);
    }
}

}
