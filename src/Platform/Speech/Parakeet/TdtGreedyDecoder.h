#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Speech {

// What greedy TDT decoding needs of the networks: the joint logits of a frame against the
// current prediction, and moving the prediction on by an emitted token.
class TransducerSteps {
public:
    virtual ~TransducerSteps() = default;
    // [blank + 1 token logits, then one per duration]; valid until the next call.
    virtual std::span<const float> jointLogits(std::size_t frame) = 0;
    virtual void advancePrediction(int token) = 0;
};

struct TdtDecodingRules {
    int blankId; // the token logits are ids 0 … blankId
    std::vector<int> durations; // frames per duration output
    int maxSymbolsPerFrame;
};

struct TdtEmission {
    int tokenId;
    std::size_t startFrame;
    std::size_t endFrame; // startFrame + the predicted duration
    float confidence; // the token's softmax probability among the token logits
};

// Greedy decoding of a token-and-duration transducer. At frame t: the best token and the best
// duration d. A token is emitted (from t to t + d) and fed to the prediction network; a blank
// emits nothing and moves on at least one frame. t advances by d; after maxSymbolsPerFrame tokens
// on one frame without advancing, it advances by one. Throws std::invalid_argument when a logits
// row has the wrong length.
std::vector<TdtEmission> decodeTdtGreedy(std::size_t frameCount, const TdtDecodingRules& rules, TransducerSteps& steps);

} // namespace Speech
