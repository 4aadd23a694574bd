#pragma once

#include "Services/AudioLevelReading.h"
#include "Services/AudioSampleBuffer.h"

#include <optional>

// Measures captured buffers for the recorder's waveform: level from loudness in decibels, a
// rough brightness from zero crossings, both smoothed so that they rise fast and fall slowly.
// Not thread-safe: one recording's buffers are measured in order on the audio queue.
class AudioLevelMeter {
public:
    // The buffer's reading, or nothing when it holds no sample this meter can read.
    std::optional<AudioLevelReading> process(const AudioSampleBuffer& buffer);

    // Back to silence, for the next recording.
    void reset();

    float smoothedLevel() const { return smoothedLevel_; }
    float smoothedFrequency() const { return smoothedFrequency_; }

private:
    float smoothedLevel_ = 0;
    float smoothedFrequency_ = 0;
};
