#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"
#include "Platform/Speech/Parakeet/ParakeetTestModel.h"
#include "Platform/Speech/Parakeet/SentencePieceText.h"
#include "Platform/Speech/Parakeet/SlaneyMelFilterbank.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/WhisperFileHeader.h"
#include "Support/TemporaryFolder.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

std::filesystem::path recording()
{
    return speechFixturePath("hello-16k.wav").toStdString();
}

TEST(ParakeetRecognition, TheTestRecordingGivesTheSameTranscriptEveryTime)
{
    ParakeetDecoderState first(2);
    ParakeetDecoderState second(2);
    const ParakeetTranscription result = microModel().recognize(recording(), first);
    EXPECT_EQ(microModel().recognize(recording(), second), result);

    // Random weights say nothing of the words, but the result must hang together: tokens in time
    // order inside the 3 s clip on the 80 ms grid, confidences between 0 and 1, and the text
    // made of the tokens.
    ASSERT_FALSE(result.tokenTimings.empty());
    std::vector<std::string> pieces;
    double previousStart = 0.0;
    for (const ParakeetTokenTiming& token : result.tokenTimings) {
        EXPECT_EQ(token.token, microModel().config().vocabulary[static_cast<std::size_t>(token.tokenId)]);
        EXPECT_GE(token.start, previousStart);
        EXPECT_GE(token.end, token.start);
        EXPECT_LE(token.end, 3.2);
        EXPECT_NEAR(std::remainder(token.start, 0.08), 0.0, 1e-9);
        EXPECT_GT(token.confidence, 0.0f);
        EXPECT_LE(token.confidence, 1.0f);
        previousStart = token.start;
        pieces.push_back(token.token);
    }
    EXPECT_EQ(result.text, sentencePieceText(pieces));
    EXPECT_FALSE(result.text.starts_with(' '));
}

// The team shrinks while other programs keep the cores busy; its size must not change a transcript.
TEST(ParakeetRecognition, TheSizeOfTheTeamDoesNotChangeTheTranscript)
{
    const int configured = numericThreadCount();
    ParakeetDecoderState first(2);
    const ParakeetTranscription result = microModel().recognize(recording(), first);
    for (const int team : {1, 3, 8}) {
        SCOPED_TRACE(team);
        setNumericThreadCount(team);
        ParakeetDecoderState state(2);
        EXPECT_EQ(microModel().recognize(recording(), state), result);
    }
    setNumericThreadCount(configured);
}

// The encoder keeps its working memory from one recognition to the next: buffers sized for longer
// audio and holding the last one's numbers. Audio longer than what is kept works in fresh memory.
TEST(ParakeetRecognition, WorkingMemoryKeptFromOtherLengthsDoesNotChangeTheEncoding)
{
    const std::vector<float> clip = loadSpeechAudio(recording());
    std::vector<float> longAudio; // past the kept length, and many subsampling stretches
    for (int copy = 0; copy < 12; ++copy) {
        longAudio.insert(longAudio.end(), clip.begin(), clip.end());
    }
    // Short and long enough for attention to run on one thread or several.
    const std::vector<std::span<const float>> audios {clip, std::span(clip).first(16000), longAudio,
                                                      std::span(longAudio).first(20 * 16000),
                                                      std::span(clip).first(24000)};
    const auto encoding = [](const ParakeetModel& model, std::span<const float> samples) {
        const ParakeetFeatures::Frames frames = model.features().compute(samples);
        const Matrix encoded = model.encoder().encode(frames.values, frames.validFrames);
        return std::vector<float>(encoded.values().begin(), encoded.values().end());
    };

    std::vector<std::vector<float>> fresh;
    for (const std::span<const float> samples : audios) {
        fresh.push_back(
            encoding(*ParakeetModel::load(microModelFolder(), ParakeetEncoderPrecision::asStored), samples));
    }
    const auto reused = ParakeetModel::load(microModelFolder(), ParakeetEncoderPrecision::asStored);
    reused->warmUp();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t audio = 0; audio < audios.size(); ++audio) {
            SCOPED_TRACE(audio);
            EXPECT_EQ(encoding(*reused, audios[audio]), fresh[audio]);
        }
    }
}

TEST(ParakeetRecognition, SilenceAndNoAudioGiveAResultWithoutFailing)
{
    ParakeetDecoderState state(2);
    EXPECT_EQ(microModel().recognize(std::span<const float> {}, state), ParakeetTranscription {});
    const std::vector<float> blip(100, 0.1f);
    EXPECT_EQ(microModel().recognize(blip, state), ParakeetTranscription {});
    const std::vector<float> silence(16000, 0.0f);
    EXPECT_NO_THROW(microModel().recognize(silence, state));
}

TEST(ParakeetRecognition, ADecoderStateForAnotherLayerCountIsRefused)
{
    ParakeetDecoderState state(1);
    const std::vector<float> silence(16000, 0.0f);
    EXPECT_THROW(microModel().recognize(silence, state), std::invalid_argument);
    EXPECT_THROW(ParakeetDecoderState(0), std::invalid_argument);
}

TEST(ParakeetRecognition, OurSlaneyFilterbankMatchesWhispersStoredFilters)
{
    const MappedFile file(speechFixturePath("for-tests-ggml-tiny.bin").toStdString());
    ByteReader reader(file.bytes());
    const Matrix stored = WhisperFileHeader::read(reader).melFilters;
    const Matrix ours = slaneyMelFilterbank(16000, 400, 80);
    ASSERT_EQ(ours.rows(), stored.rows());
    ASSERT_EQ(ours.columns(), stored.columns());
    for (std::size_t i = 0; i < ours.values().size(); ++i) {
        ASSERT_NEAR(ours.values()[i], stored.values()[i], 1e-7f) << "value " << i;
    }
}

TEST(ParakeetModelVersion, EachVersionHasItsFolderInTheDataFolder)
{
    const std::filesystem::path data = "/data/Tarvik";
    EXPECT_EQ(parakeetCacheFolder(ParakeetModelVersion::tdt06bV3, data),
              "/data/Tarvik/models/parakeet/parakeet-tdt-0.6b-v3");
    EXPECT_EQ(parakeetCacheFolder(ParakeetModelVersion::tdt06bV2, data),
              "/data/Tarvik/models/parakeet/parakeet-tdt-0.6b-v2");
    EXPECT_EQ(parakeetCacheFolder(ParakeetModelVersion::tdtCtc110m, data),
              "/data/Tarvik/models/parakeet/parakeet-tdt_ctc-110m");
    EXPECT_EQ(decoderLayerCount(ParakeetModelVersion::tdt06bV3), 2);
    EXPECT_EQ(decoderLayerCount(ParakeetModelVersion::tdt06bV2), 2);
    EXPECT_EQ(decoderLayerCount(ParakeetModelVersion::tdtCtc110m), 1);
}

} // namespace
