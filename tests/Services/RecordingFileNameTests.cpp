#include "Services/RecordingFileName.h"

#include <gtest/gtest.h>

TEST(RecordingFileNameTests, names_carry_the_shortest_seconds_that_read_back_with_a_fraction)
{
    const std::vector<std::pair<double, QString>> cases = {
        {1700000000.0, QStringLiteral("recording-1700000000.0.wav")},
        {1700000000.5, QStringLiteral("recording-1700000000.5.wav")},
        {1765620000.123, QStringLiteral("recording-1765620000.123.wav")},
        {0.1, QStringLiteral("recording-0.1.wav")},
        {12.0, QStringLiteral("recording-12.0.wav")},
    };
    for (const auto& [seconds, name] : cases) {
        EXPECT_EQ(RecordingFileName::make(seconds), name);
        EXPECT_EQ(RecordingFileName::secondsSince1970(QStringLiteral("/data/Recordings/") + name), seconds);
    }
}

TEST(RecordingFileNameTests, a_path_without_a_moment_reads_as_none)
{
    EXPECT_FALSE(RecordingFileName::secondsSince1970(QStringLiteral("/data/Recordings/recording-.wav")));
    EXPECT_FALSE(RecordingFileName::secondsSince1970(QStringLiteral("/data/Recordings/voice.wav")));
}
