#pragma once

#include <cstddef>
#include <vector>

namespace Speech {

// The prediction network's LSTM state: hidden and cell vectors per layer. A fresh state (all
// zeros) starts every recognition; a recognition leaves its final state here.
class ParakeetDecoderState {
public:
    // Throws std::invalid_argument for fewer than one layer.
    explicit ParakeetDecoderState(int layerCount);

    int layerCount() const { return static_cast<int>(hidden.size()); }

    // Sets every layer to zeros of the given width.
    void reset(std::size_t width);

    std::vector<std::vector<float>> hidden;
    std::vector<std::vector<float>> cell;
};

} // namespace Speech
