#include "Platform/Speech/Whisper/VoiceActivityChunker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Speech::VoiceActivityChunker {

namespace {

double meanSquare(std::span<const float> frame)
{
    double sum = 0.0;
    for (const float value : frame) {
        sum += static_cast<double>(value) * value;
    }
    return sum / static_cast<double>(frame.size());
}

} // namespace

std::vector<Chunk> split(std::span<const float> samples, std::size_t maxSamples, std::size_t sampleRate)
{
    const std::size_t frameLength = std::max<std::size_t>(1, sampleRate / 10);
    if (maxSamples < 2 * frameLength) {
        throw std::invalid_argument("Chunks must hold at least two frames");
    }
    std::vector<Chunk> chunks;
    std::size_t first = 0;
    while (samples.size() - first > maxSamples) {
        std::size_t cut = first + maxSamples;
        double quietest = INFINITY;
        for (std::size_t frame = first + maxSamples / 2; frame + frameLength <= first + maxSamples;
             frame += frameLength) {
            const double level = meanSquare(samples.subspan(frame, frameLength));
            if (level <= quietest) {
                quietest = level;
                cut = frame + frameLength / 2;
            }
        }
        chunks.push_back({first, cut});
        first = cut;
    }
    if (first < samples.size()) {
        chunks.push_back({first, samples.size()});
    }
    return chunks;
}

} // namespace Speech::VoiceActivityChunker
