#pragma once

#include <map>
#include <string>
#include <vector>

namespace Speech {

// A stretch of transcribed speech between two timestamps.
struct WhisperSegment {
    float start = 0.0f; // seconds from the start of the transcribed samples
    float end = 0.0f;
    std::string text; // the text tokens decoded, without control or timestamp tokens
    std::vector<int> tokens; // as sampled, timestamps included
    // Per token position, the chosen token's id and its log-probability when it was chosen.
    std::vector<std::map<int, float>> tokenLogProbs;
};

} // namespace Speech
