#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Whisper/WhisperDecoder.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/TemporaryFolder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

// Encoder output stand-ins: what the decoder makes of them is all this looks at.
Matrix encodedAudio(float phase)
{
    Matrix encoded(1500, 64);
    for (std::size_t row = 0; row < encoded.rows(); ++row) {
        for (std::size_t column = 0; column < encoded.columns(); ++column) {
            encoded(row, column) =
                std::sin(phase + 0.37f * static_cast<float>(row) + 1.3f * static_cast<float>(column));
        }
    }
    return encoded;
}

// A window started in the buffers an earlier window gave back takes those buffers rather than
// new ones, and decodes exactly as a window started afresh: nothing the earlier window left in
// them (its keys and values, the tokens in its caches) reaches the new one.
TEST(WhisperDecoderReuse, AWindowInGivenBackBuffersDecodesAsAFreshOne)
{
    setNumericThreadCount(2);
    const WhisperModelFile file = WhisperModelFile::open(generatedWhisperModel("micro", true, "f32").toStdString());
    const WhisperDecoder decoder(file);
    const std::vector<int> earlierTokens {50257, 50362, 17441, 33564, 220, 995, 262};
    const std::vector<int> tokens {50257, 50362, 15496};

    std::unique_ptr<WhisperDecoderState> earlier = decoder.startReusing(encodedAudio(0.0f));
    decoder.advance(*earlier, earlierTokens);
    const std::byte* earlierKeys = earlier->layers.front().crossKeys.block(0);
    decoder.giveBack(std::move(earlier));

    const Matrix encoded = encodedAudio(2.0f);
    std::unique_ptr<WhisperDecoderState> reused = decoder.startReusing(encoded);
    EXPECT_EQ(reused->layers.front().crossKeys.block(0), earlierKeys);
    EXPECT_EQ(reused->length, 0u);
    WhisperDecoderState fresh = decoder.start(encoded);
    const std::vector<float> reusedLogits = decoder.advance(*reused, tokens);
    const std::vector<float> freshLogits = decoder.advance(fresh, tokens);
    ASSERT_EQ(reusedLogits.size(), freshLogits.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < freshLogits.size(); ++i) {
        largest = std::max(largest, std::fabs(reusedLogits[i] - freshLogits[i]));
    }
    EXPECT_LT(largest, 1e-5f);
}

} // namespace
