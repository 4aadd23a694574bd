#pragma once

#include <QString>
#include <stdexcept>

// A transcribed file that could not be copied into the history; the text is the file system's
// reason, naming the file or folder.
class HistoryAudioStorageError : public std::runtime_error {
public:
    explicit HistoryAudioStorageError(const QString& description);

    QString description() const;
};
