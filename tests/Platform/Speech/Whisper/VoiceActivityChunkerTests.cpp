#include "Platform/Speech/Whisper/VoiceActivityChunker.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

constexpr std::size_t rate = 16000;
constexpr std::size_t window = 30 * rate;

// A steady tone with silent gaps [start, end) in seconds.
std::vector<float> toneWithGaps(double seconds, const std::vector<std::pair<double, double>>& gaps)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.3f * static_cast<float>(std::sin(static_cast<double>(i) * 0.07));
    }
    for (const auto& [start, end] : gaps) {
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(start * rate),
                  samples.begin() + static_cast<std::ptrdiff_t>(end * rate), 0.0f);
    }
    return samples;
}

void expectContiguousWithinWindow(const std::vector<VoiceActivityChunker::Chunk>& chunks, std::size_t total)
{
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().first, 0u);
    EXPECT_EQ(chunks.back().end, total);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_LE(chunks[i].end - chunks[i].first, window) << i;
        EXPECT_LT(chunks[i].first, chunks[i].end) << i;
        if (i > 0) {
            EXPECT_EQ(chunks[i].first, chunks[i - 1].end) << i;
        }
    }
}

TEST(VoiceActivityChunker, CutsLongAudioInItsPauses)
{
    const std::vector<float> samples = toneWithGaps(70.0, {{20.0, 20.5}, {45.0, 45.5}});
    const auto chunks = VoiceActivityChunker::split(samples, window, rate);
    expectContiguousWithinWindow(chunks, samples.size());
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_GE(chunks[0].end, 20 * rate);
    EXPECT_LT(chunks[0].end, static_cast<std::size_t>(20.5 * rate));
    EXPECT_GE(chunks[1].end, 45 * rate);
    EXPECT_LT(chunks[1].end, static_cast<std::size_t>(45.5 * rate));
}

TEST(VoiceActivityChunker, ShortAudioIsOneChunkAndSteadyAudioStillFits)
{
    const std::vector<float> shortAudio = toneWithGaps(12.0, {});
    const auto single = VoiceActivityChunker::split(shortAudio, window, rate);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].end, shortAudio.size());

    const std::vector<float> steady = toneWithGaps(95.0, {});
    expectContiguousWithinWindow(VoiceActivityChunker::split(steady, window, rate), steady.size());
    EXPECT_TRUE(VoiceActivityChunker::split({}, window, rate).empty());
}

} // namespace
