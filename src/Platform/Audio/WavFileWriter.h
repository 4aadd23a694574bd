#pragma once

#include "Services/AudioSampleBuffer.h"

#include <QFile>
#include <QString>
#include <optional>

// Writes one recording as a 16 kHz mono 16-bit PCM WAVE file. The header's sizes are filled in
// by `finish`, so an unfinished file is not taken for a complete one.
//
//     WavFileWriter writer(path);            // throws AudioFileError when it cannot create the file
//     writer.append(buffer);                 // any number of times, one thread at a time
//     writer.finish();                       // then read status() and error()
//
// Buffers in another format fail the writer rather than being written as noise.
class WavFileWriter {
public:
    enum class Status {
        writing = 1,
        completed = 2,
        failed = 3,
    };

    static constexpr int sampleRate = 16000;

    explicit WavFileWriter(const QString& path);

    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    void append(const AudioSampleBuffer& buffer);
    void finish();

    Status status() const { return status_; }
    // Why the writer failed; none unless it did.
    const std::optional<QString>& error() const { return error_; }
    QString path() const { return file_.fileName(); }

private:
    void fail(const QString& reason);

    QFile file_;
    quint64 dataSize_ = 0;
    Status status_ = Status::writing;
    std::optional<QString> error_;
};
