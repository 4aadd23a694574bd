#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"

#include <cstddef>
#include <vector>

namespace Speech {

// What the text decoder keeps while it decodes one window: per layer, the keys and values of the
// encoded audio (computed once per window) and those of the tokens fed so far (the cache that
// lets each step process only its new token).
class WhisperDecoderState {
public:
    struct Layer {
        HalfMatrix crossKeys; // [audio positions, width], read at every step: half the bytes of floats
        HalfMatrix crossValues;
        Matrix selfKeys; // [text context, width]; the first `length` rows are filled
        Matrix selfValues;
    };

    std::vector<Layer> layers;
    std::size_t length = 0; // tokens fed so far

    // Forgets the tokens, keeps the audio: a retry of the same window starts here.
    void rewind() { length = 0; }
};

} // namespace Speech
