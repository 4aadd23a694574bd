#include "Platform/Speech/Whisper/CompressionRatio.h"

#include <gtest/gtest.h>

using namespace Speech;

namespace {

TEST(CompressionRatio, RepetitiveTextScoresAboveTheFallbackThreshold)
{
    EXPECT_LT(compressionRatio("Hello world, this is a dictation test."), 2.4);
    std::string loop;
    for (int i = 0; i < 40; ++i) {
        loop += " I'm going to the store.";
    }
    EXPECT_GT(compressionRatio(loop), 2.4);
    EXPECT_EQ(compressionRatio(""), 0.0);
}

} // namespace
