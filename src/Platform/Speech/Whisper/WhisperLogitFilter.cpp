#include "Platform/Speech/Whisper/WhisperLogitFilter.h"

#include "Platform/Speech/LogitScans.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Speech {

namespace {

constexpr float excluded = -std::numeric_limits<float>::infinity();

void exclude(std::span<float> logits, int first, int end)
{
    const auto from = static_cast<std::size_t>(std::clamp(first, 0, static_cast<int>(logits.size())));
    const auto to = static_cast<std::size_t>(std::clamp(end, 0, static_cast<int>(logits.size())));
    if (from < to) {
        std::fill(logits.begin() + static_cast<std::ptrdiff_t>(from), logits.begin() + static_cast<std::ptrdiff_t>(to),
                  excluded);
    }
}

} // namespace

WhisperLogitFilter::WhisperLogitFilter(const WhisperSpecialTokens& specialTokens, bool withoutTimestamps)
    : specialTokens_(specialTokens)
    , withoutTimestamps_(withoutTimestamps)
{
}

void WhisperLogitFilter::apply(std::span<float> logits, std::span<const int> sampled) const
{
    if (logits.size() != static_cast<std::size_t>(specialTokens_.vocabularySize)) {
        throw std::invalid_argument("Logits do not cover the vocabulary");
    }
    exclude(logits, specialTokens_.startOfTranscript, specialTokens_.firstTimestamp);
    if (withoutTimestamps_) {
        exclude(logits, specialTokens_.firstTimestamp, specialTokens_.vocabularySize);
    } else {
        applyTimestampRules(logits, sampled);
    }
}

void WhisperLogitFilter::applyTimestampRules(std::span<float> logits, std::span<const int> sampled) const
{
    const int firstTimestamp = specialTokens_.firstTimestamp;
    const int vocabularySize = specialTokens_.vocabularySize;
    const auto isTimestamp = [firstTimestamp](int token) { return token >= firstTimestamp; };

    if (sampled.empty()) {
        exclude(logits, 0, firstTimestamp);
        return;
    }
    const bool lastWasTimestamp = isTimestamp(sampled.back());
    const bool penultimateWasTimestamp = sampled.size() < 2 || isTimestamp(sampled[sampled.size() - 2]);
    if (lastWasTimestamp) {
        if (penultimateWasTimestamp) {
            exclude(logits, firstTimestamp, vocabularySize); // a pair is closed: text or the end follows
        } else {
            exclude(logits, 0, specialTokens_.endOfText); // a segment's end: another timestamp or the end
        }
    }
    const auto lastTimestamp = std::find_if(sampled.rbegin(), sampled.rend(), isTimestamp);
    if (lastTimestamp != sampled.rend()) {
        // A segment's end may repeat its own time as the next start; nothing may go back in time.
        const bool closesSegment = lastWasTimestamp && !penultimateWasTimestamp;
        exclude(logits, firstTimestamp, *lastTimestamp + (closesSegment ? 0 : 1));
    }

    const std::span<const float> timestamps = logits.subspan(static_cast<std::size_t>(firstTimestamp));
    const std::span<const float> text = logits.first(static_cast<std::size_t>(firstTimestamp));
    const double timestampMass = logSumExp(timestamps);
    const float likeliestText = largest(text);
    if (timestampMass > likeliestText) {
        exclude(logits, 0, firstTimestamp);
    }
}

} // namespace Speech
