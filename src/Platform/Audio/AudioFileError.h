#pragma once

#include <QString>
#include <stdexcept>

// A recording file that cannot be written or read as audio; the text says why, naming the file.
class AudioFileError : public std::runtime_error {
public:
    explicit AudioFileError(const QString& description);

    QString description() const;
};
