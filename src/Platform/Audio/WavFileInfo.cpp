#include "Platform/Audio/WavFileInfo.h"

#include "Platform/Audio/AudioFileError.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

struct ChunkHeader {
    char id[4];
    quint32 size;
};
static_assert(sizeof(ChunkHeader) == 8);

constexpr quint16 linearPcm = 1;
constexpr qint64 smallestFormatChunk = 16;

bool readChunkHeader(QFile& file, ChunkHeader& header)
{
    return file.read(reinterpret_cast<char*>(&header), sizeof header) == sizeof header;
}

bool hasId(const char (&id)[4], const char* expected)
{
    return std::memcmp(id, expected, 4) == 0;
}

}

WavFileInfo WavFileInfo::read(const QString& path)
{
    const auto unreadable = [&](const QString& reason) {
        return AudioFileError(QStringLiteral("%1 is not readable audio: %2").arg(path, reason));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw unreadable(file.errorString());
    }
    ChunkHeader riff {};
    char wave[4] {};
    if (!readChunkHeader(file, riff) || !hasId(riff.id, "RIFF") || file.read(wave, 4) != 4 || !hasId(wave, "WAVE")) {
        throw unreadable(QStringLiteral("no RIFF WAVE header"));
    }

    WavFileInfo info;
    bool hasFormat = false;
    ChunkHeader chunk {};
    while (readChunkHeader(file, chunk)) {
        const qint64 size = qFromLittleEndian(chunk.size);
        if (hasId(chunk.id, "fmt ")) {
            if (size < smallestFormatChunk) {
                throw unreadable(QStringLiteral("format chunk of %1 bytes").arg(size));
            }
            const QByteArray format = file.read(smallestFormatChunk);
            if (format.size() != smallestFormatChunk) {
                throw unreadable(QStringLiteral("format chunk cut short"));
            }
            const auto* bytes = reinterpret_cast<const uchar*>(format.constData());
            if (qFromLittleEndian<quint16>(bytes) != linearPcm) {
                throw unreadable(
                    QStringLiteral("encoding %1 is not linear PCM").arg(qFromLittleEndian<quint16>(bytes)));
            }
            info.channelCount = qFromLittleEndian<quint16>(bytes + 2);
            info.sampleRate = static_cast<int>(qFromLittleEndian<quint32>(bytes + 4));
            info.bitsPerSample = qFromLittleEndian<quint16>(bytes + 14);
            hasFormat = true;
        } else if (hasId(chunk.id, "data")) {
            if (!hasFormat) {
                throw unreadable(QStringLiteral("data before the format chunk"));
            }
            info.dataOffset = file.pos();
            info.dataSize = size;
            if (info.dataOffset + size > file.size()) {
                throw unreadable(QStringLiteral("data chunk of %1 bytes runs past the end").arg(size));
            }
            if (info.channelCount < 1 || info.sampleRate < 1 || info.bitsPerSample < 1) {
                throw unreadable(QStringLiteral("%1 channels at %2 Hz, %3 bits")
                                     .arg(info.channelCount)
                                     .arg(info.sampleRate)
                                     .arg(info.bitsPerSample));
            }
            return info;
        }
        // Chunks are padded to an even size.
        if (!file.seek(file.pos() - (hasId(chunk.id, "fmt ") ? smallestFormatChunk : 0) + size + (size % 2))) {
            break;
        }
    }
    throw unreadable(QStringLiteral("no data chunk"));
}
