#pragma once

#include <QByteArray>

// One block of interleaved PCM as the capture delivers it, with the format it came in.
struct AudioSampleBuffer {
    enum class SampleFormat {
        int16,
        int32,
        float32,
        // Any other encoding: carried, but neither metered nor written.
        other,
    };

    SampleFormat format = SampleFormat::int16;
    int sampleRate = 16000;
    int channelCount = 1;
    QByteArray data;
};
