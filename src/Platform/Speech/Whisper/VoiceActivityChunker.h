#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Speech {

// Long recordings are transcribed in pieces no longer than one window, cut where the audio is
// quietest, so no word is split between two windows.
namespace VoiceActivityChunker {

struct Chunk {
    std::size_t first; // sample index
    std::size_t end; // one past the last sample
};

// Consecutive chunks covering all samples, each at most maxSamples long. A cut falls in the
// middle of the quietest 0.1 s frame of the chunk's second half. No samples give no chunks.
std::vector<Chunk> split(std::span<const float> samples, std::size_t maxSamples, std::size_t sampleRate);

} // namespace VoiceActivityChunker

} // namespace Speech
