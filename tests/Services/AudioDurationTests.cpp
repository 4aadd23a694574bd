#include "Platform/Audio/WavFileWriter.h"
#include "Services/AudioDuration.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

TEST(AudioDuration, TheHeaderGivesTheSecondsOfAudio)
{
    TemporaryFolder folder;
    const QString path = folder.filePath("recording.wav");
    {
        WavFileWriter writer(path);
        // One and a half seconds of 16 kHz mono 16-bit silence.
        writer.append(AudioSampleBuffer {AudioSampleBuffer::SampleFormat::int16, 16000, 1, QByteArray(48000, '\0')});
        writer.finish();
    }
    EXPECT_DOUBLE_EQ(getAudioDuration(path), 1.5);

    folder.writeFile("broken.wav", "RIFF....WAVEnot a header");
    EXPECT_EQ(getAudioDuration(folder.filePath("broken.wav")), 0);
    EXPECT_EQ(getAudioDuration(folder.filePath("missing.wav")), 0);
}
