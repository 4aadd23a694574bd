#pragma once

#include <QString>
#include <QtGlobal>

// What a PCM WAVE file holds and where its samples lie, read from its chunks.
struct WavFileInfo {
    int sampleRate = 0;
    int channelCount = 0;
    int bitsPerSample = 0;
    qint64 dataOffset = 0;
    qint64 dataSize = 0;

    // Throws AudioFileError naming what is wrong when the file is not linear PCM WAVE audio or
    // its data chunk runs past the end of the file.
    static WavFileInfo read(const QString& path);
};
