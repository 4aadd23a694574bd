#include "Platform/Audio/WavFileWriter.h"

#include "Platform/Audio/AudioFileError.h"
#include "Platform/Audio/WavFileHeader.h"

#include <limits>

namespace {

constexpr quint64 largestDataSize = std::numeric_limits<std::uint32_t>::max() - sizeof(WavFileHeader);

bool isRecordingFormat(const AudioSampleBuffer& buffer)
{
    return buffer.format == AudioSampleBuffer::SampleFormat::int16 && buffer.channelCount == 1
        && buffer.sampleRate == WavFileWriter::sampleRate;
}

}

WavFileWriter::WavFileWriter(const QString& path)
    : file_(path)
{
    const WavFileHeader header;
    // The user's voice, for the user alone.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file_.write(reinterpret_cast<const char*>(&header), sizeof header) != sizeof header) {
        throw AudioFileError(QStringLiteral("Cannot create the audio file %1: %2").arg(path, file_.errorString()));
    }
}

void WavFileWriter::append(const AudioSampleBuffer& buffer)
{
    if (status_ != Status::writing || buffer.data.isEmpty()) {
        return;
    }
    if (!isRecordingFormat(buffer)) {
        fail(QStringLiteral("The microphone delivered %1 Hz, %2 channels in another sample format than 16-bit")
                 .arg(buffer.sampleRate)
                 .arg(buffer.channelCount));
        return;
    }
    if (dataSize_ + static_cast<quint64>(buffer.data.size()) > largestDataSize) {
        fail(QStringLiteral("The recording is longer than a WAVE file can hold"));
        return;
    }
    if (file_.write(buffer.data) != buffer.data.size()) {
        fail(file_.errorString());
        return;
    }
    dataSize_ += static_cast<quint64>(buffer.data.size());
}

void WavFileWriter::finish()
{
    if (status_ != Status::writing) {
        file_.close();
        return;
    }
    WavFileHeader header;
    header.dataSize = static_cast<std::uint32_t>(dataSize_);
    header.riffSize = static_cast<std::uint32_t>(dataSize_ + sizeof header - 8);
    if (!file_.seek(0) || file_.write(reinterpret_cast<const char*>(&header), sizeof header) != sizeof header
        || !file_.flush()) {
        fail(file_.errorString());
        file_.close();
        return;
    }
    file_.close();
    status_ = Status::completed;
}

void WavFileWriter::fail(const QString& reason)
{
    status_ = Status::failed;
    error_ = reason;
}
