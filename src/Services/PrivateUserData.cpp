#include "Services/PrivateUserData.h"

#include "Services/HistoryAudioFolders.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>

namespace PrivateUserData {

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
        PrivateJSONFile::makePrivateTree(folder);
    }
}

}
