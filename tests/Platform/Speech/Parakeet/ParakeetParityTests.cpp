#include "Platform/Speech/NpyArray.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/ParakeetTestModel.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Speech;

namespace {

// Two independent sources: our float64 numpy reference (`.ref`), and another engine whose f16
// convolution and lack of a BatchNorm epsilon put it a little further off (see the fixtures'
// README for the observed gaps).
constexpr float encoderToReference = 1e-4f;
constexpr float encoderToOtherEngine = 0.03f;
constexpr float jointToReference = 5e-4f;
constexpr float jointToOtherEngine = 0.1f;

NpyArray parakeetGolden(const char* name)
{
    return NpyArray::load(speechFixturePath(QString("parakeet/") + name));
}

float largestDifference(std::span<const float> actual, const NpyArray& expected)
{
    EXPECT_EQ(actual.size(), expected.values.size());
    float largest = 0.0f;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.values.size()); ++i) {
        largest = std::max(largest, std::fabs(actual[i] - expected.values[i]));
    }
    return largest;
}

Matrix fixedMel()
{
    NpyArray mel = parakeetGolden("hello-16k.mel.npy");
    return Matrix(mel.shape[0], mel.shape[1], std::move(mel.values));
}

const Matrix& fixedEncoding()
{
    static const Matrix encoded = [] {
        const Matrix mel = fixedMel();
        return microModel().encoder().encode(mel, mel.rows());
    }();
    return encoded;
}

nlohmann::json greedyGolden()
{
    QFile file(speechFixturePath("parakeet/parakeet-micro.json"));
    file.open(QIODevice::ReadOnly);
    return nlohmann::json::parse(file.readAll().toStdString())["greedy"];
}

// Records every joint call of a greedy decode over the real networks.
class RecordingSteps : public TransducerSteps {
public:
    RecordingSteps(const ParakeetModel& model, ConstMatrixView encoded)
        : model_(model)
        , state_(model.config().predictionLayers)
        , frames_(model.joint().projectEncoder(encoded))
        , logits_(model.joint().outputCount())
    {
        advancePrediction(model.config().blankId());
    }

    std::span<const float> jointLogits(std::size_t frame) override
    {
        model_.joint().logits(frames_.row(frame), prediction_, logits_);
        trace.insert(trace.end(), logits_.begin(), logits_.end());
        frames.push_back(frame);
        return logits_;
    }

    void advancePrediction(int token) override
    {
        prediction_ = model_.joint().projectPrediction(model_.prediction().step(token, state_));
    }

    std::vector<float> trace;
    std::vector<std::size_t> frames;

private:
    const ParakeetModel& model_;
    ParakeetDecoderState state_;
    Matrix frames_;
    std::vector<float> prediction_;
    std::vector<float> logits_;
};

TEST(ParakeetParity, MelMatchesTheReferenceAndTheOtherEngine)
{
    const std::vector<float> samples = loadSpeechAudio(speechFixturePath("hello-16k.wav").toStdString());
    const ParakeetFeatures::Frames frames = microModel().features().compute(samples);
    ASSERT_EQ(frames.values.rows(), 301u);
    ASSERT_EQ(frames.validFrames, 300u);
    EXPECT_LT(largestDifference(frames.values.values(), parakeetGolden("hello-16k.mel.ref.npy")), 1e-4f);

    // The other engine leaves the frame after the valid ones normalised; ours zeroes it, as the
    // original preprocessor does. The valid frames agree.
    const NpyArray other = parakeetGolden("hello-16k.mel.npy");
    const std::size_t validValues = 300 * 128;
    const std::vector<float> otherValid(other.values.begin(), other.values.begin() + validValues);
    EXPECT_LT(largestDifference(frames.values.values().first(validValues), NpyArray {{300, 128}, otherValid}), 2e-4f);
}

TEST(ParakeetParity, EncoderOutputMatchesTheReferenceAndTheOtherEngine)
{
    ASSERT_EQ(fixedEncoding().rows(), 38u);
    ASSERT_EQ(fixedEncoding().columns(), 64u);
    EXPECT_LT(largestDifference(fixedEncoding().values(), parakeetGolden("parakeet-micro.enc.ref.npy")),
              encoderToReference);
    EXPECT_LT(largestDifference(fixedEncoding().values(), parakeetGolden("parakeet-micro.enc.npy")),
              encoderToOtherEngine);
}

TEST(ParakeetParity, FirstJointLogitsMatchForEveryFrame)
{
    const ParakeetModel& model = microModel();
    ParakeetDecoderState state(model.config().predictionLayers);
    const std::vector<float> prediction =
        model.joint().projectPrediction(model.prediction().step(model.config().blankId(), state));
    const Matrix frames = model.joint().projectEncoder(fixedEncoding());
    std::vector<float> logits;
    std::vector<float> row(model.joint().outputCount());
    for (std::size_t frame = 0; frame < frames.rows(); ++frame) {
        model.joint().logits(frames.row(frame), prediction, row);
        logits.insert(logits.end(), row.begin(), row.end());
    }
    EXPECT_LT(largestDifference(logits, parakeetGolden("parakeet-micro.joint0.ref.npy")), jointToReference);
    EXPECT_LT(largestDifference(logits, parakeetGolden("parakeet-micro.joint0.npy")), jointToOtherEngine);
}

TEST(ParakeetParity, GreedyTraceMatchesCallForCall)
{
    const ParakeetModel& model = microModel();
    RecordingSteps steps(model, fixedEncoding());
    const std::vector<TdtEmission> emissions =
        decodeTdtGreedy(fixedEncoding().rows(),
                        {model.config().blankId(), model.config().durations, model.config().maxSymbolsPerFrame}, steps);

    EXPECT_LT(largestDifference(steps.trace, parakeetGolden("parakeet-micro.trace.ref.npy")), jointToReference);
    EXPECT_LT(largestDifference(steps.trace, parakeetGolden("parakeet-micro.trace.npy")), jointToOtherEngine);

    const nlohmann::json golden = greedyGolden();
    std::vector<int> tokens;
    for (const TdtEmission& emission : emissions) {
        tokens.push_back(emission.tokenId);
    }
    EXPECT_EQ(tokens, golden["tokens"].get<std::vector<int>>());
    ASSERT_EQ(steps.frames.size(), golden["steps"].size());
    std::size_t emitted = 0;
    for (std::size_t call = 0; call < steps.frames.size(); ++call) {
        const nlohmann::json& step = golden["steps"][call];
        EXPECT_EQ(steps.frames[call], step["t"].get<std::size_t>()) << "joint call " << call;
        if (step["token"].get<int>() != model.config().blankId()) {
            ASSERT_LT(emitted, emissions.size());
            EXPECT_EQ(emissions[emitted].endFrame - emissions[emitted].startFrame, step["dur"].get<std::size_t>());
            EXPECT_NEAR(emissions[emitted].confidence, step["p_ref"].get<float>(), 1e-4f) << "joint call " << call;
            ++emitted;
        }
    }
}

// Rounding every weight to 11 or 8 significant bits, through the micro model's sharpened attention.
TEST(ParakeetParity, HalfAndBfloat16WeightsStayCloseToFloat32)
{
    const TemporaryFolder folder;
    const ParakeetTestModel source = ParakeetTestModel::loadMicro();
    const Matrix mel = fixedMel();
    for (const auto& [type, tolerance] :
         {std::pair {SafetensorsType::f16, 0.005}, std::pair {SafetensorsType::bf16, 0.05}}) {
        const std::filesystem::path modelFolder =
            folder.filePath(QString::fromStdString(std::string(toRaw(type)))).toStdString();
        source.write(modelFolder, type);
        const auto model = ParakeetModel::load(modelFolder, ParakeetEncoderPrecision::asStored);
        const Matrix encoded = model->encoder().encode(mel, mel.rows());
        EXPECT_LT(relativeL2Error(encoded.values(), parakeetGolden("parakeet-micro.enc.ref.npy").values), tolerance)
            << toRaw(type);
    }
}

} // namespace
