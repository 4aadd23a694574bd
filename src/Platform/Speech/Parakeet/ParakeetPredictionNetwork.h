#pragma once

#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetDecoderState.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"
#include "Platform/Speech/Parakeet/StoredMatrix.h"

#include <span>
#include <vector>

namespace Speech {

// The transducer's prediction network: the last emitted token's embedding (the blank's is zeros)
// through stacked LSTM layers (gates i, f, g, o; one bias per layer).
class ParakeetPredictionNetwork {
public:
    ParakeetPredictionNetwork(const ParakeetConfig& config, const ParakeetWeights& weights);

    // Feeds one token through the layers, updating the state; returns the top layer's output.
    // Throws std::invalid_argument for a state of another layer count or a token out of range.
    std::vector<float> step(int token, ParakeetDecoderState& state) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::size_t width() const { return width_; }

private:
    struct Layer {
        ResidentMatrix input; // Wx [4·width, width]
        ResidentMatrix recurrent; // Wh [4·width, width]
        std::vector<float> bias;
    };

    std::size_t width_;
    int blankId_;
    ResidentMatrix embedding; // [vocabulary + 1, width]
    std::vector<Layer> layers_;
};

} // namespace Speech
