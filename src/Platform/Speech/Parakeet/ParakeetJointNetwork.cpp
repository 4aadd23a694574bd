#include "Platform/Speech/Parakeet/ParakeetJointNetwork.h"

#include "Platform/Speech/MatrixProduct.h"

#include <algorithm>
#include <stdexcept>

namespace Speech {

ParakeetJointNetwork::ParakeetJointNetwork(const ParakeetConfig&, const ParakeetWeights& weights)
    : encoderWeight_(weights.matrix("joint.enc.weight"))
    , encoderBias_(weights.values("joint.enc.bias"))
    , predictionWeight_(weights.matrix("joint.pred.weight"))
    , predictionBias_(weights.values("joint.pred.bias"))
    , outputWeight_(weights.matrix("joint.joint_net.2.weight"))
    , outputBias_(weights.values("joint.joint_net.2.bias"))
{
}

Matrix ParakeetJointNetwork::projectEncoder(ConstMatrixView encoded) const
{
    Matrix projected(encoded.rows(), encoderBias_.size());
    for (std::size_t frame = 0; frame < projected.rows(); ++frame) {
        std::copy(encoderBias_.begin(), encoderBias_.end(), projected.row(frame).begin());
    }
    multiply(encoded, Transpose::no, encoderWeight_.view(), Transpose::yes, projected, 1.0f, 1.0f);
    return projected;
}

std::vector<float> ParakeetJointNetwork::projectPrediction(std::span<const float> prediction) const
{
    std::vector<float> projected = predictionBias_;
    multiply(ConstMatrixView(prediction.data(), 1, prediction.size()), Transpose::no, predictionWeight_.view(),
             Transpose::yes, MatrixView(projected.data(), 1, projected.size()), 1.0f, 1.0f);
    return projected;
}

void ParakeetJointNetwork::logits(std::span<const float> encoderFrame, std::span<const float> prediction,
                                  std::span<float> output) const
{
    if (encoderFrame.size() != prediction.size() || encoderFrame.size() != encoderBias_.size()
        || output.size() != outputBias_.size()) {
        throw std::invalid_argument("Joint network inputs do not match its widths");
    }
    std::vector<float> hidden(encoderFrame.size());
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        hidden[i] = std::max(0.0f, encoderFrame[i] + prediction[i]);
    }
    std::copy(outputBias_.begin(), outputBias_.end(), output.begin());
    multiply(ConstMatrixView(hidden.data(), 1, hidden.size()), Transpose::no, outputWeight_.view(), Transpose::yes,
             MatrixView(output.data(), 1, output.size()), 1.0f, 1.0f);
}

} // namespace Speech
