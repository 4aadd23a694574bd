#pragma once

#include <filesystem>
#include <vector>

namespace Speech {

// Both engines take 16 kHz mono audio.
inline constexpr int speechSampleRate = 16000;

// The sound of any audio or video file FFmpeg reads, mixed down to mono and resampled to 16 kHz,
// as floats in [-1, 1], in a vector no larger than the sound. Throws AudioLoadError.
std::vector<float> loadSpeechAudio(const std::filesystem::path& path);

// How long the sound of any audio or video file that FFmpeg reads lasts, in seconds, as decoded:
// a file cut short lasts as long as the sound it still holds, whatever its header states.
// Decodes without keeping the sound. Throws AudioLoadError.
double loadSoundDuration(const std::filesystem::path& path);

} // namespace Speech
