#pragma once

#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetDecoderState.h"
#include "Platform/Speech/Parakeet/ParakeetEncoder.h"
#include "Platform/Speech/Parakeet/ParakeetEncoderPrecision.h"
#include "Platform/Speech/Parakeet/ParakeetFeatures.h"
#include "Platform/Speech/Parakeet/ParakeetJointNetwork.h"
#include "Platform/Speech/Parakeet/ParakeetPredictionNetwork.h"
#include "Platform/Speech/Parakeet/ParakeetTranscription.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"
#include "Platform/Speech/Parakeet/TdtGreedyDecoder.h"

#include <filesystem>
#include <memory>
#include <span>

namespace Speech {

// A Parakeet TDT model loaded from its folder (config.json and model.safetensors, plus the 8-bit
// encoder at that precision), ready to recognise speech. Weights stay in the mapped files; the
// model holds no state between recognitions, so one model may serve several threads at once,
// each with its own decoder state.
//
//     auto model = ParakeetModel::load(folder, ParakeetEncoderPrecision::int8);
//     ParakeetDecoderState state(model->config().predictionLayers); // fresh for every file
//     ParakeetTranscription result = model->recognize(audioFile, state);
//
// Don't reuse a decoder state across files: the next file would start from the last one's words.
class ParakeetModel {
public:
    // Throws SpeechModelError naming the first problem with the folder's files.
    static std::unique_ptr<ParakeetModel> load(const std::filesystem::path& folder, ParakeetEncoderPrecision precision);

    ParakeetModel(const ParakeetModel&) = delete;
    ParakeetModel& operator=(const ParakeetModel&) = delete;

    // 16 kHz mono samples in [-1, 1]. Throws std::invalid_argument for a state of another layer count.
    ParakeetTranscription recognize(std::span<const float> samples, ParakeetDecoderState& state) const;
    // Any audio or video file FFmpeg reads; also throws AudioLoadError.
    ParakeetTranscription recognize(const std::filesystem::path& audioFile, ParakeetDecoderState& state) const;

    // Recognises a second of silence: pages in the weights a recognition reads (and only those,
    // where the model file also holds weights another precision replaces) and does the work a
    // first recognition does once; then faults in working memory for a dictation of the usual
    // length, without working on that much audio. So the first recognition a user asks for runs
    // at the speed of the next. Loading leaves all that to the first recognition.
    void warmUp() const;

    // The TDT emissions of encoder frames [frames, width], from the given state.
    std::vector<TdtEmission> decode(ConstMatrixView encoded, ParakeetDecoderState& state) const;

    const ParakeetConfig& config() const { return config_; }
    const ParakeetFeatures& features() const { return features_; }
    const ParakeetEncoder& encoder() const { return encoder_; }
    const ParakeetPredictionNetwork& prediction() const { return prediction_; }
    const ParakeetJointNetwork& joint() const { return joint_; }

private:
    ParakeetModel(ParakeetConfig config, const std::filesystem::path& folder, ParakeetEncoderPrecision precision);

    ParakeetTranscription transcription(const std::vector<TdtEmission>& emissions) const;

    ParakeetConfig config_;
    ParakeetWeights weights_;
    ParakeetFeatures features_;
    ParakeetEncoder encoder_;
    ParakeetPredictionNetwork prediction_;
    ParakeetJointNetwork joint_;
};

} // namespace Speech
