#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"
#include "Platform/Speech/Parakeet/StoredMatrix.h"

#include <span>
#include <vector>

namespace Speech {

// The joint network: relu(enc·encoder frame + pred·prediction output) through one linear layer to
// the token logits (vocabulary and blank) followed by the duration logits. The encoder side is
// projected for all frames at once.
class ParakeetJointNetwork {
public:
    ParakeetJointNetwork(const ParakeetConfig& config, const ParakeetWeights& weights);

    // [frames, jointWidth] from encoder frames [frames, modelWidth].
    Matrix projectEncoder(ConstMatrixView encoded) const;
    // [jointWidth] from the prediction network's output.
    std::vector<float> projectPrediction(std::span<const float> prediction) const;
    // The raw logits [vocabulary + 1 + durations] of one projected frame and projected prediction.
    void logits(std::span<const float> encoderFrame, std::span<const float> prediction, std::span<float> output) const;

    std::size_t outputCount() const { return outputBias_.size(); }

private:
    ResidentMatrix encoderWeight_;
    std::vector<float> encoderBias_;
    ResidentMatrix predictionWeight_;
    std::vector<float> predictionBias_;
    ResidentMatrix outputWeight_;
    std::vector<float> outputBias_;
};

} // namespace Speech
