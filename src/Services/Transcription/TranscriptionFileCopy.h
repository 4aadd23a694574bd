#pragma once

#include <QString>
#include <memory>

// Tarvik's own copy of a file the user picked for transcription, so the file may move or change
// while it is transcribed. The shared temporary folder is readable by everyone, so the copy goes
// into a folder of its own there (0700), as a 0600 file named by a new upper-case UUID followed
// by "." and the picked file's extension when it has one. The folder is removed with the object:
// no copy outlives its transcription.
class TranscriptionFileCopy {
public:
    // Copies `source` into a new folder under `temporaryRoot`. Any thread; blocks while it copies.
    // Throws TranscriptionFileCopyError, and then leaves nothing behind.
    static std::shared_ptr<TranscriptionFileCopy> make(const QString& source, const QString& temporaryRoot);

    ~TranscriptionFileCopy();
    TranscriptionFileCopy(const TranscriptionFileCopy&) = delete;
    TranscriptionFileCopy& operator=(const TranscriptionFileCopy&) = delete;

    QString path() const { return path_; }

private:
    TranscriptionFileCopy(QString folder, QString path);

    QString folder_;
    QString path_;
};
