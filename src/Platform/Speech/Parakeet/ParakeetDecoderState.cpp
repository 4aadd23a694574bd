#include "Platform/Speech/Parakeet/ParakeetDecoderState.h"

#include <stdexcept>

namespace Speech {

ParakeetDecoderState::ParakeetDecoderState(int layerCount)
{
    if (layerCount < 1) {
        throw std::invalid_argument("A decoder state needs at least one layer");
    }
    hidden.resize(static_cast<std::size_t>(layerCount));
    cell.resize(static_cast<std::size_t>(layerCount));
}

void ParakeetDecoderState::reset(std::size_t width)
{
    for (std::size_t layer = 0; layer < hidden.size(); ++layer) {
        hidden[layer].assign(width, 0.0f);
        cell[layer].assign(width, 0.0f);
    }
}

} // namespace Speech
