#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/NpyArray.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/WhisperFileHeader.h"
#include "Platform/Speech/WhisperLogMel.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace Speech;

namespace {

Matrix fixtureMelFilters()
{
    const MappedFile file(speechFixturePath("for-tests-ggml-tiny.en.bin").toStdString());
    ByteReader reader(file.bytes());
    return WhisperFileHeader::read(reader).melFilters;
}

// The golden mel comes from an independent engine, with the clamp taken over all 3300 frames.
TEST(WhisperLogMel, MatchesTheGoldenMelOfTheTestRecording)
{
    const std::vector<float> samples = loadSpeechAudio(speechFixturePath("hello-16k.wav").toStdString());
    const Matrix mel = WhisperLogMel(fixtureMelFilters()).compute(samples);
    const NpyArray golden = NpyArray::load(speechFixturePath("whisper/hello-16k.mel.npy"));

    ASSERT_EQ(golden.shape, (std::vector<std::size_t> {80, WhisperLogMel::framesPerWindow}));
    ASSERT_EQ(mel.rows(), 80u);
    ASSERT_EQ(mel.columns(), 3300u);
    float largestDifference = 0.0f;
    for (std::size_t band = 0; band < 80; ++band) {
        for (std::size_t frame = 0; frame < WhisperLogMel::framesPerWindow; ++frame) {
            const float expected = golden.values[band * WhisperLogMel::framesPerWindow + frame];
            largestDifference = std::max(largestDifference, std::fabs(mel(band, frame) - expected));
        }
    }
    EXPECT_LT(largestDifference, 1e-4f);
}

TEST(WhisperLogMel, SilenceIsTheFloorEverywhere)
{
    const std::vector<float> silence(16000, 0.0f);
    const Matrix mel = WhisperLogMel(fixtureMelFilters()).compute(silence);
    ASSERT_EQ(mel.columns(), 3100u);
    for (const float value : mel.values()) {
        ASSERT_EQ(value, -1.5f);
    }
}

TEST(WhisperLogMel, NoSamplesStillGiveOneWindow)
{
    const Matrix mel = WhisperLogMel(fixtureMelFilters()).compute({});
    EXPECT_EQ(mel.columns(), WhisperLogMel::framesPerWindow);
}

} // namespace
