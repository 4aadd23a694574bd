#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// Tarvik's own copy of a file the user picked for transcription, so the file may move or change
// while it is transcribed. The shared temporary folder is readable by everyone, so the copy goes
// into a folder of its own there (0700), as a 0600 file named by a new upper-case UUID followed
// by "." and the picked file's extension when it has one.
//
// The folder and its empty file are made before the copying begins, so that whoever holds the
// object can remove them at any moment, even while a worker still writes: no copy outlives its
// transcription, a quit included. While the object lives its folder is locked, which tells a
// copy in use, by this Tarvik or another one of the same user, from what a run that crashed left.
class TranscriptionFileCopy {
public:
    // Makes the folder and the empty file under `temporaryRoot`; quick. Throws
    // TranscriptionFileCopyError, and then leaves nothing behind.
    static std::shared_ptr<TranscriptionFileCopy> prepare(const QString& source, const QString& temporaryRoot);

    ~TranscriptionFileCopy();
    TranscriptionFileCopy(const TranscriptionFileCopy&) = delete;
    TranscriptionFileCopy& operator=(const TranscriptionFileCopy&) = delete;

    QString path() const { return path_; }

    // Copies the picked file into the copy. Any thread; blocks while it copies. Throws
    // TranscriptionFileCopyError; what was written goes with the object. Fails once removed.
    void fill() const;
    // Removes the folder with the copy now, written or not; the object goes on holding nothing.
    // Any thread, one at a time.
    void remove();

    // Removes the folders that copies left under `temporaryRoot` when their run ended without
    // removing them: the user's own, locked by no one, and last changed before `before` (so none
    // that this run has just begun). Symbolic links and anything of other users are left alone.
    // Any thread; blocks while it removes.
    static void removeLeftovers(const QString& temporaryRoot, const QDateTime& before);

private:
    TranscriptionFileCopy(QString source, QString folder, QString path, int lock);

    QString source_;
    QString folder_;
    QString path_;
    // The folder, open and locked; -1 once removed.
    int lock_;
};
