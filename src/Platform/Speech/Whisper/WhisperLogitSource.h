#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Speech {

// Where a window's decoding gets its logits: the text decoder over one window of audio, or a
// script in tests.
class WhisperLogitSource {
public:
    virtual ~WhisperLogitSource() = default;

    // Tokens the source can hold in all.
    virtual std::size_t contextLength() const = 0;
    // Forgets every token fed, for another attempt at the same window.
    virtual void rewind() = 0;
    // Feeds tokens after those already fed and answers the logits at the last of them.
    virtual std::vector<float> advance(std::span<const int> tokens) = 0;
};

} // namespace Speech
