#include "Platform/Speech/Whisper/WhisperSegmentation.h"

namespace Speech {

namespace {

constexpr double secondsPerFrame = 0.01;
constexpr double secondsPerTimestamp = 0.02;
constexpr std::size_t framesPerTimestamp = 2;

WhisperSegment segmentOf(const WhisperWindowDecoding& decoding, std::size_t first, std::size_t end, double start,
                         double finish)
{
    WhisperSegment segment;
    segment.start = static_cast<float>(start);
    segment.end = static_cast<float>(finish);
    for (std::size_t i = first; i < end; ++i) {
        segment.tokens.push_back(decoding.tokens[i]);
        segment.tokenLogProbs.push_back({{decoding.tokens[i], decoding.tokenLogProbs[i]}});
    }
    return segment;
}

} // namespace

WhisperSegmentation WhisperSegmentation::split(const WhisperWindowDecoding& decoding,
                                               const WhisperSpecialTokens& specialTokens, double windowStartSeconds,
                                               std::size_t contentFrames)
{
    const std::vector<int>& tokens = decoding.tokens;
    const auto isTimestamp = [&specialTokens](int token) { return token >= specialTokens.firstTimestamp; };
    const auto timeOf = [&](int token) {
        return windowStartSeconds + (token - specialTokens.firstTimestamp) * secondsPerTimestamp;
    };

    // A pair of timestamps closes one segment and opens the next; each cut lies between the two.
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (isTimestamp(tokens[i - 1]) && isTimestamp(tokens[i])) {
            cuts.push_back(i);
        }
    }
    const bool endsWithSingleTimestamp =
        tokens.size() >= 2 && isTimestamp(tokens.back()) && !isTimestamp(tokens[tokens.size() - 2]);

    WhisperSegmentation result;
    if (cuts.empty()) {
        double duration = static_cast<double>(contentFrames) * secondsPerFrame;
        for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
            if (isTimestamp(*token)) {
                if (*token != specialTokens.firstTimestamp) {
                    duration = timeOf(*token) - windowStartSeconds;
                }
                break;
            }
        }
        if (!tokens.empty()) {
            result.segments.push_back(
                segmentOf(decoding, 0, tokens.size(), windowStartSeconds, windowStartSeconds + duration));
        }
        result.framesConsumed = contentFrames;
        return result;
    }

    if (endsWithSingleTimestamp) {
        cuts.push_back(tokens.size());
    }
    std::size_t first = 0;
    for (const std::size_t cut : cuts) {
        result.segments.push_back(segmentOf(decoding, first, cut, timeOf(tokens[first]), timeOf(tokens[cut - 1])));
        first = cut;
    }
    if (endsWithSingleTimestamp) {
        result.framesConsumed = contentFrames;
    } else {
        const auto lastClosed = static_cast<std::size_t>(tokens[first - 1] - specialTokens.firstTimestamp);
        // A window that closed nothing past its start would be decoded again forever.
        result.framesConsumed = lastClosed > 0 ? lastClosed * framesPerTimestamp : contentFrames;
    }
    return result;
}

} // namespace Speech
