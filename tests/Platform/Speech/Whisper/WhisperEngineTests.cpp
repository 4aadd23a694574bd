#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/Whisper/VoiceActivityChunker.h"
#include "Platform/Speech/Whisper/WhisperDecoderLogits.h"
#include "Platform/Speech/Whisper/WhisperEngine.h"
#include "Platform/Speech/Whisper/WhisperLanguageDetection.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace Speech;

// Whole transcriptions through random-weight models: the words mean nothing, but the structure
// of the result, its times and its determinism do.
namespace {

// Random weights never satisfy the fallback rules, so every window is decoded at every
// temperature: shorter windows keep that quick.
WhisperDecodingOptions quickOptions()
{
    WhisperDecodingOptions options;
    options.sampleLength = 32;
    return options;
}

class WhisperEngineTest : public testing::Test {
protected:
    // Few threads: the test programs run side by side.
    void SetUp() override { setNumericThreadCount(2); }
};

std::vector<float> testRecording()
{
    return loadSpeechAudio(speechFixturePath("hello-16k.wav").toStdString());
}

void expectSameTranscriptions(const std::vector<WhisperTranscription>& a, const std::vector<WhisperTranscription>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].language, b[i].language);
        ASSERT_EQ(a[i].segments.size(), b[i].segments.size());
        for (std::size_t j = 0; j < a[i].segments.size(); ++j) {
            EXPECT_EQ(a[i].segments[j].start, b[i].segments[j].start);
            EXPECT_EQ(a[i].segments[j].end, b[i].segments[j].end);
            EXPECT_EQ(a[i].segments[j].tokens, b[i].segments[j].tokens);
            EXPECT_EQ(a[i].segments[j].tokenLogProbs, b[i].segments[j].tokenLogProbs);
        }
    }
}

void expectWellFormed(const WhisperTranscription& transcription, const WhisperEngine& engine, double from)
{
    std::string joined;
    for (const WhisperSegment& segment : transcription.segments) {
        joined += segment.text;
        EXPECT_GE(segment.start, from - 1e-4);
        EXPECT_LE(segment.start, segment.end);
        EXPECT_EQ(segment.text, engine.tokenizer().decode(segment.tokens));
        ASSERT_EQ(segment.tokenLogProbs.size(), segment.tokens.size());
        for (std::size_t position = 0; position < segment.tokens.size(); ++position) {
            ASSERT_EQ(segment.tokenLogProbs[position].size(), 1u);
            ASSERT_TRUE(segment.tokenLogProbs[position].contains(segment.tokens[position]));
            EXPECT_LE(segment.tokenLogProbs[position].at(segment.tokens[position]), 0.0f);
        }
    }
    EXPECT_EQ(transcription.text, joined);
}

TEST_F(WhisperEngineTest, TranscribesTheTestRecordingTheSameWayEveryTime)
{
    const auto engine = WhisperEngine::load(generatedWhisperModel("micro", true, "f32").toStdString());
    const std::vector<float> samples = testRecording();
    const std::vector<WhisperTranscription> first = engine->transcribe(samples, quickOptions());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].language, "en");
    EXPECT_FALSE(first[0].segments.empty());
    expectWellFormed(first[0], *engine, 0.0);
    expectSameTranscriptions(engine->transcribe(samples, quickOptions()), first);

    WhisperDecodingOptions sampled = quickOptions();
    sampled.temperature = 0.8f;
    sampled.seed = 5;
    expectSameTranscriptions(engine->transcribe(samples, sampled), engine->transcribe(samples, sampled));
    EXPECT_TRUE(engine->transcribe({}, {}).empty());
}

TEST_F(WhisperEngineTest, AMultilingualModelTakesTheGivenLanguageOrDetectsIt)
{
    const auto engine = WhisperEngine::load(generatedWhisperModel("micro", false, "f32").toStdString());
    const std::vector<float> samples = testRecording();
    WhisperDecodingOptions options = quickOptions();
    options.temperatureFallbackCount = 0;

    options.language = "nb";
    EXPECT_EQ(engine->transcribe(samples, options).at(0).language, "no");

    options.language.reset();
    const Matrix mel = engine->logMel().compute(samples);
    WhisperDecoderLogits logits(engine->decoder(), engine->encoder().encode(mel.view().columnBlock(0, 3000)));
    const std::string heard = WhisperLanguageDetection::detect(logits, engine->tokenizer().specialTokens()).code;
    const std::vector<WhisperTranscription> detected = engine->transcribe(samples, options);
    EXPECT_EQ(detected.at(0).language, heard);
    expectWellFormed(detected[0], *engine, 0.0);

    options.language = "xx";
    EXPECT_THROW(engine->transcribe(samples, options), std::invalid_argument);
}

// 13 × (the recording and 2 s of silence), 65 s: three chunks, each with times of the whole.
TEST_F(WhisperEngineTest, LongAudioIsTranscribedInChunksTimedFromTheStart)
{
    const auto engine = WhisperEngine::load(generatedWhisperModel("micro", true, "f16").toStdString());
    const std::vector<float> recording = testRecording();
    std::vector<float> samples;
    for (int i = 0; i < 13; ++i) {
        samples.insert(samples.end(), recording.begin(), recording.end());
        samples.resize(samples.size() + 2 * speechSampleRate, 0.0f);
    }
    WhisperDecodingOptions options = quickOptions();
    options.temperatureFallbackCount = 0;
    const auto chunks = VoiceActivityChunker::split(samples, 30 * speechSampleRate, speechSampleRate);
    const std::vector<WhisperTranscription> transcriptions = engine->transcribe(samples, options);
    ASSERT_EQ(transcriptions.size(), chunks.size());
    ASSERT_EQ(chunks.size(), 3u);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE(i);
        expectWellFormed(transcriptions[i], *engine, static_cast<double>(chunks[i].first) / speechSampleRate);
    }
}

} // namespace
// The team shrinks while other programs keep the cores busy, so its size must not change a
// single sum: the products are cut into pieces of a fixed size, and every value's GELU goes the
// same way wherever a thread's share of a row begins.
TEST_F(WhisperEngineTest, TheSizeOfTheTeamDoesNotChangeATranscription)
{
    const std::vector<float> samples = testRecording();
    for (const char* type : {"f32", "f16", "q8_0"}) {
        SCOPED_TRACE(type);
        const auto engine = WhisperEngine::load(generatedWhisperModel("micro", true, type).toStdString());
        const std::vector<WhisperTranscription> byTwo = engine->transcribe(samples, quickOptions());
        for (const int team : {3, 8}) {
            SCOPED_TRACE(team);
            setNumericThreadCount(team);
            expectSameTranscriptions(engine->transcribe(samples, quickOptions()), byTwo);
        }
        setNumericThreadCount(2);
    }
}
