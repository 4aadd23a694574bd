#include "Platform/Speech/AudioLoadError.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Support/CutRecording.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator interface, which GCC's runtime has without its header.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

using namespace Speech;

namespace {

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

QByteArray wavHeader(std::uint32_t sampleRate, std::uint16_t channels, std::uint32_t dataBytes)
{
    QByteArray bytes("RIFF");
    appendLittleEndian(bytes, 36 + dataBytes, 4);
    bytes.append("WAVEfmt ");
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, channels, 2);
    appendLittleEndian(bytes, sampleRate, 4);
    appendLittleEndian(bytes, sampleRate * channels * 2, 4);
    appendLittleEndian(bytes, channels * 2u, 2);
    appendLittleEndian(bytes, 16, 2);
    bytes.append("data");
    appendLittleEndian(bytes, dataBytes, 4);
    return bytes;
}

// A 16-bit PCM WAV file; samples are interleaved across channels.
QByteArray wavFile(std::uint32_t sampleRate, std::uint16_t channels, const std::vector<std::int16_t>& samples)
{
    QByteArray bytes = wavHeader(sampleRate, channels, static_cast<std::uint32_t>(samples.size() * 2));
    for (const std::int16_t sample : samples) {
        appendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

std::vector<std::int16_t> sine(double frequency, std::uint32_t sampleRate, std::uint16_t channels, double seconds)
{
    std::vector<std::int16_t> samples;
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value =
            0.5 * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / sampleRate);
        samples.insert(samples.end(), channels, static_cast<std::int16_t>(std::lround(value * 32767.0)));
    }
    return samples;
}

std::size_t risingZeroCrossings(const std::vector<float>& samples)
{
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
    }
    return crossings;
}

AudioLoadError::Case failureOf(const QString& path)
{
    try {
        loadSpeechAudio(path.toStdString());
    } catch (const AudioLoadError& error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "loaded " << path.toStdString();
    return AudioLoadError::Case::decodeFailed;
}

// 16 kHz mono 16-bit PCM passes through unchanged, as sample / 32768.
TEST(SpeechAudioLoader, ReadsSpeechRatePcmExactly)
{
    const QString path = speechFixturePath("hello-16k.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const std::vector<float> samples = loadSpeechAudio(path.toStdString());

    ASSERT_EQ(samples.size(), 48148u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t raw = 0;
        std::memcpy(&raw, bytes.constData() + 44 + 2 * i, 2);
        ASSERT_EQ(samples[i], static_cast<float>(raw) / 32768.0f) << i;
    }
}

struct ConversionCase {
    const char* name;
    std::uint32_t sampleRate;
    std::uint16_t channels;
};

class SpeechAudioConversion : public testing::TestWithParam<ConversionCase> { };

// Two seconds of 440 Hz come out as two seconds at 16 kHz, still at 440 Hz and at full level.
TEST_P(SpeechAudioConversion, ResamplesAndMixesToSixteenKilohertzMono)
{
    const ConversionCase& c = GetParam();
    const TemporaryFolder folder;
    folder.writeFile("tone.wav", wavFile(c.sampleRate, c.channels, sine(440.0, c.sampleRate, c.channels, 2.0)));

    const std::vector<float> samples = loadSpeechAudio(folder.filePath("tone.wav").toStdString());

    EXPECT_NEAR(static_cast<double>(samples.size()), 32000.0, 32.0);
    EXPECT_NEAR(static_cast<double>(risingZeroCrossings(samples)), 880.0, 3.0);
    float peak = 0.0f;
    for (std::size_t i = 1000; i + 1000 < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Formats, SpeechAudioConversion,
                         testing::Values(ConversionCase {"StereoCdRate", 44100, 2},
                                         ConversionCase {"MonoTelephoneRate", 8000, 1},
                                         ConversionCase {"SixChannels48k", 48000, 6}),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

TEST(SpeechAudioLoader, EachUnusableFileHasItsOwnError)
{
    const TemporaryFolder folder;
    folder.writeFile("notes.txt", "These are plain words, not sound.\n");
    folder.writeFile("empty.wav", wavFile(16000, 1, {}));
    // A two-by-two video frame in the plain YUV4MPEG2 format: a video file without sound.
    folder.writeFile("video.y4m",
                     QByteArray("YUV4MPEG2 W2 H2 F25:1 Ip A1:1 C420jpeg\nFRAME\n") + QByteArray(6, '\x80'));
    folder.writeFile("folder/inside.txt", "x");

    EXPECT_EQ(failureOf(folder.filePath("absent.wav")), AudioLoadError::Case::fileMissing);
    EXPECT_EQ(failureOf(folder.filePath("notes.txt")), AudioLoadError::Case::unreadable);
    EXPECT_EQ(failureOf(folder.filePath("folder")), AudioLoadError::Case::unreadable);
    EXPECT_EQ(failureOf(folder.filePath("empty.wav")), AudioLoadError::Case::noSound);
    EXPECT_EQ(failureOf(folder.filePath("video.y4m")), AudioLoadError::Case::noSound);
}

TEST(SpeechAudioLoader, ErrorSentenceNamesTheFile)
{
    const TemporaryFolder folder;
    try {
        loadSpeechAudio(folder.filePath("absent.wav").toStdString());
        FAIL() << "loaded";
    } catch (const AudioLoadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The audio file " + folder.filePath("absent.wav").toStdString() + " does not exist.");
    }
}

} // namespace

namespace {

// How long a file lasts is how long its sound lasts, whatever the rate and channels: a file cut
// short lasts as long as what it still holds, though its header states the whole. A file without
// sound has no length to give.
TEST(SpeechAudioLoader, SoundDurationIsTheLengthOfTheDecodedSound)
{
    const TemporaryFolder folder;
    folder.writeFile("stereo.wav", wavFile(44100, 2, sine(440.0, 44100, 2, 2.5)));
    folder.writeFile("cut.aiff", cutAiffRecording(4.0, 1.5));
    folder.writeFile("notes.txt", "These are plain words, not sound.\n");

    EXPECT_NEAR(loadSoundDuration(folder.filePath("stereo.wav").toStdString()), 2.5, 0.001);
    EXPECT_NEAR(loadSoundDuration(folder.filePath("cut.aiff").toStdString()), 1.5, 0.001);
    EXPECT_THROW(loadSoundDuration(folder.filePath("notes.txt").toStdString()), AudioLoadError);
    EXPECT_THROW(loadSoundDuration(folder.filePath("absent.wav").toStdString()), AudioLoadError);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool allocationsAreCounted = true;

std::atomic<bool> watchingAllocations = false;
std::atomic<std::int64_t> liveBytes = 0;
std::atomic<std::int64_t> peakBytes = 0;

void countAllocation(const volatile void*, std::size_t size)
{
    if (watchingAllocations) {
        const std::int64_t live = liveBytes += static_cast<std::int64_t>(size);
        std::int64_t peak = peakBytes;
        while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) { }
    }
}

void countRelease(const volatile void* pointer)
{
    if (watchingAllocations) {
        liveBytes -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
    }
}

// The most memory the process held at once while `work` ran, above what it held before: by the
// address sanitizer's allocation hooks, which see every allocation of every thread.
std::int64_t peakGrowthDuring(const std::function<void()>& work)
{
    [[maybe_unused]] static const int installed =
        __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease);
    liveBytes = 0;
    peakBytes = 0;
    watchingAllocations = true;
    work();
    watchingAllocations = false;
    return peakBytes;
}
#else
constexpr bool allocationsAreCounted = false;

std::int64_t peakGrowthDuring(const std::function<void()>& work)
{
    work();
    return 0;
}
#endif

// A 16 kHz mono 16-bit WAV file of a quiet square wave, written a block at a time.
void writeLongRecording(const QString& path, std::uint32_t sampleCount)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wavHeader(16000, 1, sampleCount * 2));
    QByteArray block;
    for (std::uint32_t i = 0; i < 16000; ++i) {
        appendLittleEndian(block, static_cast<std::uint16_t>(i % 40 < 20 ? 800 : -800), 2);
    }
    for (std::uint32_t written = 0; written < sampleCount; written += 16000) {
        file.write(block.left(2 * static_cast<int>(std::min<std::uint32_t>(16000, sampleCount - written))));
    }
}

// Memory follows the length of the sound, never a multiple of it: a vector grown as the sound
// comes in holds three times the sound while it moves for the last time. The file's length, just
// past a power of two in samples, makes that last move a large one.
TEST(SpeechAudioLoader, MemoryStaysWithinTheSoundWhateverTheFilesLength)
{
    if (!allocationsAreCounted) {
        GTEST_SKIP() << "allocations are counted through the address sanitizer";
    }
    const TemporaryFolder folder;
    const std::uint32_t sampleCount = (1u << 22) + 160000;
    ASSERT_NO_FATAL_FAILURE(writeLongRecording(folder.filePath("long.wav"), sampleCount));
    const std::int64_t soundBytes = std::int64_t(sampleCount) * std::int64_t(sizeof(float));

    std::size_t loaded = 0;
    const std::int64_t loading =
        peakGrowthDuring([&] { loaded = loadSpeechAudio(folder.filePath("long.wav").toStdString()).size(); });
    double seconds = 0;
    const std::int64_t measuring =
        peakGrowthDuring([&] { seconds = loadSoundDuration(folder.filePath("long.wav").toStdString()); });

    EXPECT_EQ(loaded, sampleCount);
    EXPECT_LT(loading, soundBytes + soundBytes / 8) << "for " << soundBytes << " bytes of sound";
    EXPECT_NEAR(seconds, sampleCount / 16000.0, 0.001);
    EXPECT_LT(measuring, soundBytes / 8) << "the duration kept the sound";
}

} // namespace
