#pragma once

#include <cstdint>

// The canonical 44-byte header of a PCM WAVE file: RIFF, one "fmt " chunk, then "data".
// All numbers little-endian, as the format and this machine have them.
struct WavFileHeader {
    char riffId[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t riffSize = 36;
    char waveId[4] = {'W', 'A', 'V', 'E'};
    char formatId[4] = {'f', 'm', 't', ' '};
    std::uint32_t formatSize = 16;
    std::uint16_t encoding = 1; // linear PCM
    std::uint16_t channelCount = 1;
    std::uint32_t sampleRate = 16000;
    std::uint32_t byteRate = 32000;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
    char dataId[4] = {'d', 'a', 't', 'a'};
    std::uint32_t dataSize = 0;
};

static_assert(sizeof(WavFileHeader) == 44, "the WAVE header is written as it lies in memory");
