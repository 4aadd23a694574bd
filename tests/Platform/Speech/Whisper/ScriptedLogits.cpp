#include "Platform/Speech/Whisper/ScriptedLogits.h"

#include <stdexcept>
#include <utility>

ScriptedLogits::ScriptedLogits(Script script, std::size_t contextLength)
    : script_(std::move(script))
    , contextLength_(contextLength)
{
}

void ScriptedLogits::rewind()
{
    fed_.clear();
    ++rewinds_;
}

std::vector<float> ScriptedLogits::advance(std::span<const int> tokens)
{
    if (tokens.empty() || fed_.size() + tokens.size() > contextLength_) {
        throw std::out_of_range("Scripted logits fed past their context");
    }
    fed_.insert(fed_.end(), tokens.begin(), tokens.end());
    return script_(fed_);
}

std::vector<float> logitsWith(int size, const std::map<int, float>& raised, float base)
{
    std::vector<float> logits(static_cast<std::size_t>(size), base);
    for (const auto& [token, value] : raised) {
        logits[static_cast<std::size_t>(token)] = value;
    }
    return logits;
}
