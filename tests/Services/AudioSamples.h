#pragma once

#include "Services/AudioSampleBuffer.h"

#include <QByteArray>
#include <vector>

// Buffers of known samples for the capture and metering tests.
namespace AudioSamples {

inline AudioSampleBuffer int16(const std::vector<qint16>& samples)
{
    QByteArray data(reinterpret_cast<const char*>(samples.data()),
                    static_cast<qsizetype>(samples.size() * sizeof(qint16)));
    return {AudioSampleBuffer::SampleFormat::int16, 16000, 1, data};
}

inline AudioSampleBuffer float32(const std::vector<float>& samples)
{
    QByteArray data(reinterpret_cast<const char*>(samples.data()),
                    static_cast<qsizetype>(samples.size() * sizeof(float)));
    return {AudioSampleBuffer::SampleFormat::float32, 16000, 1, data};
}

// A constant run, easy to find again in a file.
inline std::vector<qint16> run(qint16 value, size_t count)
{
    return std::vector<qint16>(count, value);
}

}
