#include "Services/AudioLevelMeter.h"
#include "Services/AudioSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float tolerance = 1e-4F;

// Examined samples are every fourth; this spreads the given values over those positions, with
// the samples between them copying the one before.
std::vector<float> examinedAs(const std::vector<float>& values)
{
    std::vector<float> samples;
    for (float value : values) {
        samples.insert(samples.end(), 4, value);
    }
    return samples;
}

struct FirstBufferCase {
    const char* name;
    AudioSampleBuffer buffer;
    float rawLevel;
    float frequency;
    float peak;
};

}

TEST(AudioLevelMeterTests, first_buffer_readings_match_the_worked_examples)
{
    // rms -29 dB with a peak of -20 dB: one examined sample at 0.1, 99 at the value that brings the
    // mean square to 10^(-2.9).
    const float quietPart = std::sqrt((100.0F * std::pow(10.0F, -2.9F) - 0.01F) / 99.0F);
    std::vector<float> minus29Rms(100, quietPart);
    minus29Rms[0] = 0.1F;
    std::vector<float> alternating;
    for (int index = 0; index < 100; ++index) {
        alternating.push_back(index % 2 == 0 ? 0.5F : -0.5F);
    }

    const std::vector<FirstBufferCase> cases = {
        {"silence floors at -58 dB", AudioSamples::int16(AudioSamples::run(0, 400)), 0, 0, 0},
        {"full scale", AudioSamples::float32(examinedAs(std::vector<float>(50, 1.0F))), 1, 0, 1},
        {"rms -29 dB, peak -20 dB", AudioSamples::float32(examinedAs(minus29Rms)), 38.0F / 58.0F, 0, 0.1F},
        {"most negative 16-bit sample caps the waveform at 1", AudioSamples::int16(AudioSamples::run(-32768, 8)), 1, 0,
         1},
        {"a crossing at every examined sample", AudioSamples::float32(examinedAs(alternating)),
         std::max(0.8F * (20 * std::log10(0.5F) + 58) / 58, (20 * std::log10(0.5F) + 58) / 58), 1, 0.5F},
        {"a buffer of four samples gives only its first", AudioSamples::float32({0.5F, 1.0F, 1.0F, 1.0F}),
         (20 * std::log10(0.5F) + 58) / 58, 0, 0.5F},
        {"32-bit integers scale by 2^-31",
         {AudioSampleBuffer::SampleFormat::int32, 16000, 1, QByteArray::fromHex("00000040")},
         (20 * std::log10(0.5F) + 58) / 58,
         0,
         0.5F},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        AudioLevelMeter meter;
        const auto reading = meter.process(testCase.buffer);
        ASSERT_TRUE(reading.has_value());
        // From silence, a rising level moves 0.55 of the way and a rising frequency 0.45.
        EXPECT_NEAR(reading->level, 0.55F * testCase.rawLevel, tolerance);
        EXPECT_NEAR(reading->frequency, 0.45F * testCase.frequency, tolerance);
        EXPECT_NEAR(reading->peak, testCase.peak, tolerance);
    }
}

TEST(AudioLevelMeterTests, level_rises_fast_and_falls_slowly)
{
    AudioLevelMeter meter;
    const auto loud = AudioSamples::float32(examinedAs({1.0F, 1.0F}));
    const auto silent = AudioSamples::float32(examinedAs({0.0F, 0.0F}));
    EXPECT_NEAR(meter.process(loud)->level, 0.55F, tolerance);
    EXPECT_NEAR(meter.process(loud)->level, 0.7975F, tolerance);
    EXPECT_NEAR(meter.process(silent)->level, 0.7975F * 0.82F, tolerance);
    EXPECT_NEAR(meter.process(silent)->level, 0.7975F * 0.82F * 0.82F, tolerance);
    meter.reset();
    EXPECT_EQ(meter.smoothedLevel(), 0);
    EXPECT_EQ(meter.smoothedFrequency(), 0);
}

TEST(AudioLevelMeterTests, a_buffer_below_the_gate_falls_towards_silence_but_keeps_its_peak)
{
    AudioLevelMeter meter;
    std::vector<float> bright;
    std::vector<qint16> faint;
    for (int index = 0; index < 50; ++index) {
        bright.push_back(index % 2 == 0 ? 0.5F : -0.5F);
        faint.push_back(index % 2 == 0 ? 30 : -30);
    }
    const auto primed = meter.process(AudioSamples::float32(examinedAs(bright)));
    std::vector<qint16> faintSamples;
    for (qint16 value : faint) {
        faintSamples.insert(faintSamples.end(), 4, value);
    }
    const auto quiet = meter.process(AudioSamples::int16(faintSamples));
    ASSERT_TRUE(primed && quiet);
    EXPECT_NEAR(quiet->level, primed->level * 0.82F, tolerance);
    EXPECT_NEAR(quiet->frequency, primed->frequency * 0.8F, tolerance);
    EXPECT_NEAR(quiet->peak, 30.0F / 32767.0F, 1e-6F);
}

TEST(AudioLevelMeterTests, buffers_without_readable_samples_publish_nothing)
{
    AudioLevelMeter meter;
    const AudioSampleBuffer twentyFourBit {AudioSampleBuffer::SampleFormat::other, 16000, 1, QByteArray(300, '\x7f')};
    EXPECT_FALSE(meter.process(twentyFourBit).has_value());
    EXPECT_FALSE(meter.process(AudioSamples::int16({})).has_value());
    EXPECT_EQ(meter.smoothedLevel(), 0);
}
