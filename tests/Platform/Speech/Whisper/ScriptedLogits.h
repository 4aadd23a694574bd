#pragma once

#include "Platform/Speech/Whisper/WhisperLogitSource.h"

#include <functional>
#include <map>
#include <vector>

// Logits from a script instead of a model: the script sees every token fed since the last rewind
// and answers the logits for the next position. Counts attempts, so fallback can be watched.
class ScriptedLogits final : public Speech::WhisperLogitSource {
public:
    using Script = std::function<std::vector<float>(const std::vector<int>& fed)>;

    explicit ScriptedLogits(Script script, std::size_t contextLength = 448);

    std::size_t contextLength() const override { return contextLength_; }
    void rewind() override;
    std::vector<float> advance(std::span<const int> tokens) override;

    int rewinds() const { return rewinds_; }
    const std::vector<int>& fed() const { return fed_; }

private:
    Script script_;
    std::size_t contextLength_;
    std::vector<int> fed_;
    int rewinds_ = 0;
};

// A vocabulary of `size` logits at `base`, with the given tokens raised to their values.
std::vector<float> logitsWith(int size, const std::map<int, float>& raised, float base = 0.0f);
