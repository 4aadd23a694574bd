#include "Services/AudioDuration.h"

#include "Platform/Audio/AudioFileError.h"
#include "Platform/Audio/WavFileInfo.h"

double getAudioDuration(const QString& path)
{
    try {
        const WavFileInfo info = WavFileInfo::read(path);
        const qint64 byteRate = qint64(info.sampleRate) * info.channelCount * (info.bitsPerSample / 8);
        return byteRate > 0 ? double(info.dataSize) / double(byteRate) : 0;
    } catch (const AudioFileError&) {
        return 0;
    }
}
