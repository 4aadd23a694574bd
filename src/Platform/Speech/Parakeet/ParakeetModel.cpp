#include "Platform/Speech/Parakeet/ParakeetModel.h"

#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/SentencePieceText.h"
#include "Platform/Speech/SpeechAudioLoader.h"

#include <utility>

namespace Speech {

namespace {

// The networks behind greedy decoding: the encoder side projected once, the prediction side
// projected after each emitted token.
class NetworkSteps : public TransducerSteps {
public:
    NetworkSteps(const ParakeetModel& model, ConstMatrixView encoded, ParakeetDecoderState& state)
        : model_(model)
        , state_(state)
        , encoderFrames_(model.joint().projectEncoder(encoded))
        , logits_(model.joint().outputCount())
    {
        advancePrediction(model.config().blankId());
    }

    std::span<const float> jointLogits(std::size_t frame) override
    {
        model_.joint().logits(encoderFrames_.row(frame), prediction_, logits_);
        return logits_;
    }

    void advancePrediction(int token) override
    {
        prediction_ = model_.joint().projectPrediction(model_.prediction().step(token, state_));
    }

private:
    const ParakeetModel& model_;
    ParakeetDecoderState& state_;
    Matrix encoderFrames_;
    std::vector<float> prediction_;
    std::vector<float> logits_;
};

} // namespace

std::unique_ptr<ParakeetModel> ParakeetModel::load(const std::filesystem::path& folder,
                                                   ParakeetEncoderPrecision precision)
{
    ParakeetConfig config = ParakeetConfig::read(folder / ParakeetModelFiles::configuration);
    return std::unique_ptr<ParakeetModel>(new ParakeetModel(std::move(config), folder, precision));
}

ParakeetModel::ParakeetModel(ParakeetConfig config, const std::filesystem::path& folder,
                             ParakeetEncoderPrecision precision)
    : config_(std::move(config))
    , weights_(config_, folder, precision)
    , features_(config_)
    , encoder_(config_, weights_)
    , prediction_(config_, weights_)
    , joint_(config_, weights_)
{
}

ParakeetTranscription ParakeetModel::recognize(std::span<const float> samples, ParakeetDecoderState& state) const
{
    if (state.layerCount() != prediction_.layerCount()) {
        throw std::invalid_argument("The decoder state has " + std::to_string(state.layerCount())
                                    + " layers where this model has " + std::to_string(prediction_.layerCount()));
    }
    const NumericWorkTeam team;
    const ParakeetFeatures::Frames frames = features_.compute(samples);
    const Matrix encoded = encoder_.encode(frames.values, frames.validFrames);
    return transcription(decode(encoded, state));
}

void ParakeetModel::warmUp() const
{
    ParakeetDecoderState state(config_.predictionLayers);
    recognize(std::vector<float>(static_cast<std::size_t>(speechSampleRate), 0.0f), state);
    encoder_.prepareWorkingMemory();
}

ParakeetTranscription ParakeetModel::recognize(const std::filesystem::path& audioFile,
                                               ParakeetDecoderState& state) const
{
    return recognize(loadSpeechAudio(audioFile), state);
}

std::vector<TdtEmission> ParakeetModel::decode(ConstMatrixView encoded, ParakeetDecoderState& state) const
{
    if (encoded.rows() == 0) {
        return {};
    }
    NetworkSteps steps(*this, encoded, state);
    return decodeTdtGreedy(encoded.rows(), {config_.blankId(), config_.durations, config_.maxSymbolsPerFrame}, steps);
}

ParakeetTranscription ParakeetModel::transcription(const std::vector<TdtEmission>& emissions) const
{
    ParakeetTranscription result;
    std::vector<std::string> pieces;
    const double secondsPerFrame = config_.secondsPerEncoderFrame();
    for (const TdtEmission& emission : emissions) {
        const std::string& piece = config_.vocabulary[static_cast<std::size_t>(emission.tokenId)];
        pieces.push_back(piece);
        result.tokenTimings.push_back({piece, emission.tokenId,
                                       static_cast<double>(emission.startFrame) * secondsPerFrame,
                                       static_cast<double>(emission.endFrame) * secondsPerFrame, emission.confidence});
    }
    result.text = sentencePieceText(pieces);
    return result;
}

} // namespace Speech
