#include "Platform/Speech/NpyArray.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Whisper/WhisperDecoder.h"
#include "Platform/Speech/Whisper/WhisperEncoder.h"
#include "Platform/Speech/WhisperSpecialTokens.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Speech;

// The encoder and decoder against two anchors on the same random weights and the same stored
// mel: the fixtures' float64 reference (.ref arrays, about 1e-4 apart from a float32 engine) and
// an independent engine (about 5e-3, as it keeps activations in half precision).
namespace {

struct Golden {
    QString model; // name of the golden files, and of the model the writer makes for them
    float encoderTolerance;
    float logitTolerance;
    float independentTolerance;
};

QString goldenPath(const QString& model, const QString& suffix)
{
    return speechFixturePath(QStringLiteral("whisper/%1.%2").arg(model, suffix));
}

nlohmann::json goldenJson(const QString& model)
{
    QFile file(goldenPath(model, "json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return nlohmann::json::parse(file.readAll().toStdString());
}

Matrix storedMel()
{
    const NpyArray mel = NpyArray::load(speechFixturePath("whisper/hello-16k.mel.npy"));
    return Matrix(mel.shape[0], mel.shape[1], mel.values);
}

float largestDifference(std::span<const float> actual, std::span<const float> expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        largest = std::max(largest, std::fabs(actual[i] - expected[i]));
    }
    return largest;
}

void expectClose(std::span<const float> actual, const QString& model, const QString& array, float referenceTolerance,
                 float independentTolerance)
{
    SCOPED_TRACE(array.toStdString());
    EXPECT_LT(largestDifference(actual, NpyArray::load(goldenPath(model, array + ".ref.npy")).values),
              referenceTolerance);
    EXPECT_LT(largestDifference(actual, NpyArray::load(goldenPath(model, array + ".npy")).values),
              independentTolerance);
}

// The goldens' greedy loop: every id from start-of-transcript up is masked, 24 tokens at most.
std::vector<int> greedyTokens(const WhisperDecoder& decoder, WhisperDecoderState state, const std::vector<int>& prompt,
                              int startOfTranscript, int endOfText)
{
    std::vector<int> chosen;
    std::vector<int> next = prompt;
    while (chosen.size() < 24) {
        std::vector<float> logits = decoder.advance(state, next);
        const auto best = std::max_element(logits.begin(), logits.begin() + startOfTranscript);
        chosen.push_back(static_cast<int>(best - logits.begin()));
        if (chosen.back() == endOfText) {
            break;
        }
        next = {chosen.back()};
    }
    return chosen;
}

class WhisperForwardParity : public testing::TestWithParam<Golden> {
protected:
    // Few threads: the test programs run side by side.
    void SetUp() override { setNumericThreadCount(2); }
};

TEST_P(WhisperForwardParity, EncoderLogitsAndGreedyTokensMatchTheGoldens)
{
    const Golden& golden = GetParam();
    const QString dims = golden.model.section('-', 0, 0);
    const QString path = generatedWhisperModel(dims, golden.model.contains("-en-"), golden.model.section('-', 2));
    const WhisperModelFile file = WhisperModelFile::open(path.toStdString());
    const WhisperEncoder encoder(file);
    const WhisperDecoder decoder(file);
    const nlohmann::json json = goldenJson(golden.model);
    const auto special = *WhisperSpecialTokens::forVocabularySize(file.hyperParameters().nVocab);

    const Matrix encoded = encoder.encode(storedMel());
    ASSERT_EQ(encoded.rows(), 1500u);
    if (json["files"].contains("encoder_output_ref")) {
        expectClose(encoded.values(), golden.model, "enc", golden.encoderTolerance, golden.independentTolerance);
    } else {
        std::vector<float> rows;
        std::vector<float> norms;
        for (const std::size_t row : json["files"]["encoder_rows_index"].get<std::vector<std::size_t>>()) {
            rows.insert(rows.end(), encoded.row(row).begin(), encoded.row(row).end());
        }
        for (std::size_t row = 0; row < encoded.rows(); ++row) {
            double squares = 0.0;
            for (const float value : encoded.row(row)) {
                squares += static_cast<double>(value) * value;
            }
            norms.push_back(static_cast<float>(std::sqrt(squares)));
        }
        expectClose(rows, golden.model, "enc_rows", golden.encoderTolerance, golden.independentTolerance);
        expectClose(norms, golden.model, "enc_norms", 1e-3f, golden.independentTolerance * 4);
    }

    const WhisperDecoderState start = decoder.start(encoded);
    for (const auto& [name, prompt] : json["prompts"].items()) {
        SCOPED_TRACE("prompt " + name);
        WhisperDecoderState state = start;
        const std::vector<float> logits = decoder.advance(state, prompt.get<std::vector<int>>());
        expectClose(logits, golden.model, QString::fromStdString("logits_" + name), golden.logitTolerance,
                    golden.independentTolerance);
        EXPECT_EQ(
            greedyTokens(decoder, start, prompt.get<std::vector<int>>(), special.startOfTranscript, special.endOfText),
            json["greedy"][name]["reference_float64_tokens"].get<std::vector<int>>());
    }
}

std::vector<Golden> goldens()
{
    return {
        {"micro-en-f32", 1e-4f, 1e-4f, 5e-3f},  {"micro-en-f16", 1e-4f, 1e-4f, 5e-3f},
        {"micro-en-q8_0", 1e-4f, 1e-4f, 5e-2f}, {"tiny-en-f16", 2e-4f, 2e-4f, 5e-3f},
        {"tiny-ml-f16", 2e-4f, 2e-4f, 5e-3f},
    };
}

INSTANTIATE_TEST_SUITE_P(Goldens, WhisperForwardParity, testing::ValuesIn(goldens()),
                         [](const testing::TestParamInfo<Golden>& info) {
                             std::string name = info.param.model.toStdString();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A state holds the prompt in its cache: feeding a prompt at once or a token at a time gives
// the same logits, and a rewound state starts over.
TEST(WhisperDecoder, CachedStepsMatchOneFeedAndRewindStartsOver)
{
    const WhisperModelFile file = WhisperModelFile::open(generatedWhisperModel("micro", true, "f32").toStdString());
    const WhisperEncoder encoder(file);
    const WhisperDecoder decoder(file);
    WhisperDecoderState state = decoder.start(encoder.encode(storedMel()));
    const std::vector<int> tokens {50257, 50362, 17441, 33564, 220};

    const std::vector<float> atOnce = decoder.advance(state, tokens);
    state.rewind();
    std::vector<float> stepwise;
    for (const int token : tokens) {
        stepwise = decoder.advance(state, std::span<const int>(&token, 1));
    }
    EXPECT_LT(largestDifference(stepwise, atOnce), 1e-4f);
    EXPECT_EQ(state.length, tokens.size());
}

// A long prompt runs its products whole, a few tokens give each thread whole attention heads:
// both give the same logits.
TEST(WhisperDecoder, LongPromptMatchesFewTokenSteps)
{
    const WhisperModelFile file = WhisperModelFile::open(generatedWhisperModel("micro", true, "q8_0").toStdString());
    const WhisperEncoder encoder(file);
    const WhisperDecoder decoder(file);
    WhisperDecoderState state = decoder.start(encoder.encode(storedMel()));
    std::vector<int> tokens {50257, 50362};
    for (int token = 17441; tokens.size() < 24; token += 997) {
        tokens.push_back(token);
    }

    const std::vector<float> atOnce = decoder.advance(state, tokens);
    state.rewind();
    const std::span<const int> all(tokens);
    decoder.advance(state, all.first(12));
    std::vector<float> inSteps;
    for (std::size_t next = 12; next < all.size(); next += 3) {
        inSteps = decoder.advance(state, all.subspan(next, 3));
    }
    EXPECT_LT(largestDifference(inSteps, atOnce), 1e-4f);
}

TEST(WhisperDecoder, RefusesTokensOutsideTheVocabularyOrTheContext)
{
    const WhisperModelFile file = WhisperModelFile::open(generatedWhisperModel("micro", true, "f32").toStdString());
    const WhisperDecoder decoder(file);
    WhisperDecoderState state = decoder.start(Matrix(1500, 64));
    const std::vector<int> outside {50257, 51864};
    EXPECT_THROW(decoder.advance(state, outside), std::out_of_range);
    EXPECT_EQ(state.length, 0u);
    const std::vector<int> tooMany(449, 220);
    EXPECT_THROW(decoder.advance(state, tooMany), std::out_of_range);
    EXPECT_THROW(decoder.advance(state, {}), std::invalid_argument);
}

} // namespace
