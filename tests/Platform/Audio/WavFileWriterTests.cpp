#include "Platform/Audio/AudioFileError.h"
#include "Platform/Audio/WavFileInfo.h"
#include "Platform/Audio/WavFileWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

AudioSampleBuffer int16Buffer(const std::vector<qint16>& samples, int sampleRate = 16000, int channels = 1)
{
    return {AudioSampleBuffer::SampleFormat::int16, sampleRate, channels,
            QByteArray(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(samples.size() * 2))};
}

}

TEST(WavFileWriterTests, writes_a_16_kHz_mono_16_bit_file_that_reads_back_sample_for_sample)
{
    TemporaryFolder folder;
    const QString path = folder.filePath(QStringLiteral("voice.wav"));
    WavFileWriter writer(path);
    writer.append(int16Buffer({1, -2, 3}));
    writer.append(int16Buffer({32767, -32768}));
    writer.finish();
    ASSERT_EQ(writer.status(), WavFileWriter::Status::completed);

    const auto info = WavFileInfo::read(path);
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.channelCount, 1);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.dataOffset, 44);
    EXPECT_EQ(info.dataSize, 10);
    const QByteArray bytes = folder.readFile(QStringLiteral("voice.wav"));
    EXPECT_EQ(bytes.mid(0, 4), "RIFF");
    EXPECT_EQ(bytes.size(), 54);
    EXPECT_EQ(bytes.mid(44), int16Buffer({1, -2, 3, 32767, -32768}).data);
}

TEST(WavFileWriterTests, audio_in_another_format_fails_the_writer_instead_of_becoming_noise)
{
    TemporaryFolder folder;
    const std::vector<std::pair<const char*, AudioSampleBuffer>> cases = {
        {"48 kHz", int16Buffer({1, 2}, 48000)},
        {"stereo", int16Buffer({1, 2}, 16000, 2)},
        {"floats", {AudioSampleBuffer::SampleFormat::float32, 16000, 1, QByteArray(8, '\0')}},
    };
    for (const auto& [name, buffer] : cases) {
        SCOPED_TRACE(name);
        WavFileWriter writer(folder.filePath(QStringLiteral("other.wav")));
        writer.append(buffer);
        writer.finish();
        EXPECT_EQ(writer.status(), WavFileWriter::Status::failed);
        EXPECT_TRUE(writer.error().has_value());
    }
}

TEST(WavFileWriterTests, a_file_that_cannot_be_created_throws_naming_it)
{
    TemporaryFolder folder;
    folder.writeFile(QStringLiteral("taken"), "a file, not a folder");
    const QString path = folder.filePath(QStringLiteral("taken/voice.wav"));
    try {
        WavFileWriter writer(path);
        FAIL() << "created a file under a file";
    } catch (const AudioFileError& error) {
        EXPECT_TRUE(error.description().contains(path));
    }
}

TEST(WavFileWriterTests, files_that_are_not_pcm_wave_audio_are_refused)
{
    TemporaryFolder folder;
    WavFileWriter writer(folder.filePath(QStringLiteral("good.wav")));
    writer.append(int16Buffer({1, 2, 3, 4}));
    writer.finish();
    const QByteArray good = folder.readFile(QStringLiteral("good.wav"));

    QByteArray notPcm = good;
    notPcm[20] = 3;
    QByteArray dataTooLong = good;
    dataTooLong[40] = 100;
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"text", QByteArray("hello, this is not audio at all, not even close")},
        {"cut inside the header", good.left(30)},
        {"float encoding", notPcm},
        {"data runs past the end", dataTooLong},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        folder.writeFile(QStringLiteral("bad.wav"), bytes);
        EXPECT_THROW(WavFileInfo::read(folder.filePath(QStringLiteral("bad.wav"))), AudioFileError);
    }
    EXPECT_THROW(WavFileInfo::read(folder.filePath(QStringLiteral("missing.wav"))), AudioFileError);
}
