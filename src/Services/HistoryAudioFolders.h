#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The two folders whose files the history may remove: the recorder's "Recordings" and the copies
// of transcribed files in "HistoryAudio". A recording's path comes from the stored history, so a
// removal is checked against these folders on the disk as it is now. Holds only paths; safe to
// copy into a background job.
class HistoryAudioFolders {
public:
    explicit HistoryAudioFolders(const QString& dataDirectory);

    const QString& recordingsDirectory() const { return recordingsDirectory_; }
    const QString& historyAudioDirectory() const { return historyAudioDirectory_; }
    // Both, in the order the orphan sweep lists them.
    QStringList directories() const { return {recordingsDirectory_, historyAudioDirectory_}; }

    // Removes the file only when it lies directly in one of the folders once "..", and folders
    // that are symbolic links, are resolved; a symbolic link is removed itself, never its target.
    // Anything else is left alone. Whether it went is not reported: a removal that failed is
    // found again by a later orphan sweep.
    void removeFile(const QString& path) const;

private:
    // The path with its folder resolved, when that folder is one of the two.
    std::optional<QString> resolvedPathInside(const QString& path) const;

    QString recordingsDirectory_;
    QString historyAudioDirectory_;
};
