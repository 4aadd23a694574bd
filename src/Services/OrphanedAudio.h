#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

// Audio files that no history entry refers to any more, for the history's sweep of its folders.
// Touches the file system, so the history service runs it on a background queue; it removes
// nothing itself.
namespace OrphanedAudio {

// The regular, visible files directly inside the folders, folder by folder in name order, whose
// cleaned absolute path is not in `referenced` (which holds cleaned paths, `QDir::cleanPath`) and
// that were last modified at least an hour before `now`, so a recording still being written or
// just added is never named. A folder that cannot be listed counts as empty.
QStringList files(const QStringList& folders, const QSet<QString>& referenced, const QDateTime& now);

}
