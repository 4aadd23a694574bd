#pragma once

#include <vector>

namespace Speech {

// What decoding one 30 s window gave, with the measures the fallback rules judge it by.
struct WhisperWindowDecoding {
    std::vector<int> tokens; // sampled, the end of text left out
    std::vector<float> tokenLogProbs; // the log-probability of each token when it was chosen
    float firstTokenLogProb = 0.0f; // of the first token sampled, the end of text included
    double averageLogProb = 0.0; // Σ log-probabilities, the end of text included, / (tokens + 1)
    float noSpeechProbability = 0.0f; // of the no-speech token at start of transcript
    float temperature = 0.0f;
    double compressionRatio = 0.0;
};

} // namespace Speech
