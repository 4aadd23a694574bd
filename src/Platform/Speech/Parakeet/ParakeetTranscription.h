#pragma once

#include <string>
#include <vector>

namespace Speech {

// One recognised token with its timing: the vocabulary piece as the model has it ("▁" marking a
// word start), its id, its start and end in seconds, and the model's probability for it (0 to 1).
struct ParakeetTokenTiming {
    std::string token;
    int tokenId;
    double start;
    double end;
    float confidence;

    bool operator==(const ParakeetTokenTiming&) const = default;
};

// A recognition result: the text with no leading space, and its tokens in order.
struct ParakeetTranscription {
    std::string text;
    std::vector<ParakeetTokenTiming> tokenTimings;

    bool operator==(const ParakeetTranscription&) const = default;
};

} // namespace Speech
