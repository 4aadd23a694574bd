#include "Platform/Speech/Parakeet/ParakeetPredictionNetwork.h"

#include "Platform/Speech/MatrixProduct.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Speech {

namespace {

float sigmoid(float x)
{
    return 1.0f / (1.0f + std::exp(-x));
}

} // namespace

ParakeetPredictionNetwork::ParakeetPredictionNetwork(const ParakeetConfig& config, const ParakeetWeights& weights)
    : width_(static_cast<std::size_t>(config.predictionWidth))
    , blankId_(config.blankId())
    , embedding(weights.matrix("decoder.prediction.embed.weight"))
{
    for (int layer = 0; layer < config.predictionLayers; ++layer) {
        const std::string prefix = "decoder.prediction.dec_rnn.lstm." + std::to_string(layer) + ".";
        layers_.push_back({ResidentMatrix(weights.matrix(prefix + "Wx")), ResidentMatrix(weights.matrix(prefix + "Wh")),
                           weights.values(prefix + "bias")});
    }
}

std::vector<float> ParakeetPredictionNetwork::step(int token, ParakeetDecoderState& state) const
{
    if (state.layerCount() != layerCount()) {
        throw std::invalid_argument("The decoder state has " + std::to_string(state.layerCount())
                                    + " layers where the model's prediction network has "
                                    + std::to_string(layerCount()));
    }
    if (token < 0 || token > blankId_) {
        throw std::invalid_argument("Token " + std::to_string(token) + " is outside the vocabulary");
    }
    std::vector<float> input(width_, 0.0f);
    if (token != blankId_) {
        const std::span<const float> row = embedding.view().row(static_cast<std::size_t>(token));
        input.assign(row.begin(), row.end());
    }
    // A fresh state has no vectors yet; it starts from zeros of this network's width.
    if (state.hidden.front().size() != width_) {
        state.reset(width_);
    }
    std::vector<float> gates(4 * width_);
    for (std::size_t index = 0; index < layers_.size(); ++index) {
        const Layer& layer = layers_[index];
        std::vector<float>& hidden = state.hidden[index];
        std::vector<float>& cell = state.cell[index];
        gates = layer.bias;
        const MatrixView gateRow(gates.data(), 1, gates.size());
        multiply(ConstMatrixView(input.data(), 1, width_), Transpose::no, layer.input.view(), Transpose::yes, gateRow,
                 1.0f, 1.0f);
        multiply(ConstMatrixView(hidden.data(), 1, width_), Transpose::no, layer.recurrent.view(), Transpose::yes,
                 gateRow, 1.0f, 1.0f);
        for (std::size_t unit = 0; unit < width_; ++unit) {
            const float inputGate = sigmoid(gates[unit]);
            const float forgetGate = sigmoid(gates[width_ + unit]);
            const float candidate = std::tanh(gates[2 * width_ + unit]);
            const float outputGate = sigmoid(gates[3 * width_ + unit]);
            cell[unit] = forgetGate * cell[unit] + inputGate * candidate;
            hidden[unit] = outputGate * std::tanh(cell[unit]);
        }
        input = hidden;
    }
    return input;
}

} // namespace Speech
