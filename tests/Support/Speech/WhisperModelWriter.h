#pragma once

#include "Platform/Speech/GgmlType.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

// A Whisper model in the download format with seeded random weights, for tests and benchmarks
// that need a real model file without real weights. Byte for byte the model the speech fixtures'
// reference outputs were computed on: every tensor draws its standard normals from one stream
// seeded with `seed`, in file order, scaled by `spread` (layer-norm gains centred on 1).
struct RandomWhisperModel {
    std::string_view size = "micro"; // micro (64 wide, 2 heads, 2 + 2 layers), tiny, base or small
    bool english = true;
    Speech::GgmlType weights = Speech::GgmlType::f16; // f32, f16 or q8_0
    std::uint64_t seed = 1234;
    double spread = 0.05;
};

// Writes `model` to `path`, with the vocabulary and mel filters of the speech fixtures' Whisper
// file of its language. Throws std::invalid_argument for a size or weight type it does not make,
// std::runtime_error when the fixture cannot be read or the file written.
void writeRandomWhisperModel(const RandomWhisperModel& model, const std::filesystem::path& path);
