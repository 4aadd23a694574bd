#pragma once

#include "Platform/Speech/WhisperSpecialTokens.h"

#include <span>

namespace Speech {

// The rules every sampled token obeys. Control tokens (start of transcript, languages, task,
// previous text, no-speech, no-timestamps) are never sampled. With timestamps, a window opens
// with a timestamp; timestamps come in pairs that close one segment and open the next, never
// decrease, and are forced when all timestamps together are likelier than any single text token.
class WhisperLogitFilter {
public:
    WhisperLogitFilter(const WhisperSpecialTokens& specialTokens, bool withoutTimestamps);

    // logits: over the whole vocabulary; sampled: the tokens sampled so far in this window.
    void apply(std::span<float> logits, std::span<const int> sampled) const;

private:
    void applyTimestampRules(std::span<float> logits, std::span<const int> sampled) const;

    WhisperSpecialTokens specialTokens_;
    bool withoutTimestamps_;
};

} // namespace Speech
