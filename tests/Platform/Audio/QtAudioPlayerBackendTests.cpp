#include "Platform/Audio/QtAudioPlayerBackend.h"
#include "Platform/Audio/WavFileWriter.h"
#include "Support/TemporaryFolder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

// Half a second of a recording as the recorder writes it.
TEST(QtAudioPlayerBackendTest, KnowsNothingBeforeALoadAndReadsTheLengthOfARecordedFile)
{
    QtAudioPlayerBackend backend;
    backend.play();
    backend.stop();
    EXPECT_EQ(backend.duration(), 0);
    EXPECT_EQ(backend.currentTime(), 0);

    TemporaryFolder folder;
    const QString path = folder.filePath(QStringLiteral("recording.wav"));
    WavFileWriter writer(path);
    const std::vector<qint16> silence(WavFileWriter::sampleRate / 2, 0);
    writer.append({AudioSampleBuffer::SampleFormat::int16, WavFileWriter::sampleRate, 1,
                   QByteArray(reinterpret_cast<const char*>(silence.data()),
                              static_cast<qsizetype>(silence.size() * sizeof(qint16)))});
    writer.finish();

    QSignalSpy lengths(&backend, &AudioPlayerBackend::durationChanged);
    backend.load(path);
    ASSERT_TRUE(lengths.wait(10000) || !lengths.isEmpty());
    EXPECT_NEAR(backend.duration(), 0.5, 0.05);
}
