#pragma once

#include <filesystem>
#include <vector>

namespace Speech {

// Both engines take 16 kHz mono audio.
inline constexpr int speechSampleRate = 16000;

// The sound of any audio or video file FFmpeg reads, mixed down to mono and resampled to 16 kHz,
// as floats in [-1, 1]. Throws AudioLoadError.
std::vector<float> loadSpeechAudio(const std::filesystem::path& path);

// The playing time in seconds of any audio or video file with sound that FFmpeg reads: what its
// container states, else the length of its decoded sound. Throws AudioLoadError.
double loadMediaDuration(const std::filesystem::path& path);

} // namespace Speech
