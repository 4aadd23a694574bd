#pragma once

#include "Platform/Speech/KeyStretchAttention.h"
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
        // [audio positions, width], read at every step: half the bytes of floats, each head's
        // columns stored together
        HalfMatrix crossKeys;
        HalfMatrix crossValues;
        Matrix selfKeys; // [text context, width]; the first `length` rows are filled
        Matrix selfValues;
    };

    // What a step works in, kept from step to step so that no buffer is made, and its pages
    // faulted in, again for every token. Sized for the most tokens a step has taken so far.
    struct StepBuffers {
        Matrix x, queries, mixed; // [tokens, width]
        Matrix hidden; // [tokens, feed-forward width]
        Matrix scores; // a long prompt's self-attention scores
        // One per numeric thread: each normalises the rows for itself rather than waiting for
        // one thread to do it for all.
        std::vector<Matrix> normalised;
        KeyStretchAttention keyStretches; // the cross-attention's, see WhisperAttention::attendAdding
    };

    // What the start of a window works in: the window's keys and values as floats, before they
    // are rounded to halves, and the weight of the product at hand.
    struct StartBuffers {
        Matrix keys, values; // [audio positions, width]
        Matrix widenedWeight;
    };

    std::vector<Layer> layers;
    std::size_t length = 0; // tokens fed so far
    StepBuffers buffers;
    StartBuffers startBuffers;

    // Forgets the tokens, keeps the audio: a retry of the same window starts here.
    void rewind() { length = 0; }
};

} // namespace Speech
