#include "Services/AudioLevelMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float floorAmplitude = 0.0001F;
constexpr float quietestDecibels = -58.0F;
constexpr float gateLevel = 0.015F;
// Every fourth sample is enough for a meter and costs a quarter.
constexpr int sampleStride = 4;

struct SampleStatistics {
    float peak = 0;
    float sumOfSquares = 0;
    int count = 0;
    int zeroCrossings = 0;
};

template <typename Sample>
SampleStatistics examine(const QByteArray& data, float (*toFloat)(Sample))
{
    SampleStatistics statistics;
    const auto count = static_cast<qsizetype>(data.size() / static_cast<qsizetype>(sizeof(Sample)));
    std::optional<float> previous;
    for (qsizetype index = 0; index < count; index += sampleStride) {
        Sample raw;
        std::memcpy(&raw, data.constData() + index * static_cast<qsizetype>(sizeof(Sample)), sizeof(Sample));
        const float sample = toFloat(raw);
        statistics.peak = std::max(statistics.peak, std::fabs(sample));
        statistics.sumOfSquares += sample * sample;
        ++statistics.count;
        if (previous && ((*previous > 0 && sample <= 0) || (*previous <= 0 && sample > 0))) {
            ++statistics.zeroCrossings;
        }
        previous = sample;
    }
    return statistics;
}

std::optional<SampleStatistics> statisticsOf(const AudioSampleBuffer& buffer)
{
    switch (buffer.format) {
    case AudioSampleBuffer::SampleFormat::float32:
        return examine<float>(buffer.data, [](float sample) { return sample; });
    case AudioSampleBuffer::SampleFormat::int32:
        return examine<qint32>(buffer.data,
                               [](qint32 sample) { return static_cast<float>(sample) * std::ldexp(1.0F, -31); });
    case AudioSampleBuffer::SampleFormat::int16:
        return examine<qint16>(buffer.data, [](qint16 sample) { return static_cast<float>(sample) / 32767.0F; });
    case AudioSampleBuffer::SampleFormat::other: break;
    }
    return std::nullopt;
}

// -58 dB and below is 0, 0 dB and above is 1.
float scaledDecibels(float amplitude)
{
    const float decibels = std::clamp(20.0F * std::log10(amplitude), quietestDecibels, 0.0F);
    return (decibels - quietestDecibels) / -quietestDecibels;
}

float smoothed(float current, float target, float rising, float falling)
{
    return current + (target - current) * (target > current ? rising : falling);
}

}

std::optional<AudioLevelReading> AudioLevelMeter::process(const AudioSampleBuffer& buffer)
{
    const auto statistics = statisticsOf(buffer);
    if (!statistics || statistics->count == 0) {
        return std::nullopt;
    }
    const auto count = static_cast<float>(statistics->count);
    const float meanSquare = statistics->sumOfSquares / count;
    const float rms = meanSquare > 0 ? std::sqrt(meanSquare) : floorAmplitude;
    const float peak = statistics->peak > 0 ? statistics->peak : floorAmplitude;

    float level = std::max(0.8F * scaledDecibels(rms), scaledDecibels(peak));
    int zeroCrossings = statistics->zeroCrossings;
    if (level < gateLevel) {
        level = 0;
        zeroCrossings = 0;
    }
    const float frequency = std::clamp(static_cast<float>(zeroCrossings) / count * 4.0F, 0.0F, 1.0F);

    smoothedLevel_ = smoothed(smoothedLevel_, level, 0.55F, 0.18F);
    smoothedFrequency_ = smoothed(smoothedFrequency_, frequency, 0.45F, 0.2F);
    return AudioLevelReading {smoothedLevel_, smoothedFrequency_, std::min(statistics->peak, 1.0F)};
}

void AudioLevelMeter::reset()
{
    smoothedLevel_ = 0;
    smoothedFrequency_ = 0;
}
