#pragma once

#include "Platform/Speech/Whisper/WhisperTask.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Speech {

// How the engine decodes; the defaults are those the app transcribes with.
struct WhisperDecodingOptions {
    WhisperTask task = WhisperTask::transcribe;
    std::optional<std::string> language; // a language code; none: detected from the audio
    float temperature = 0.0f;
    float temperatureIncrementOnFallback = 0.2f;
    int temperatureFallbackCount = 5; // retries after the first attempt
    int sampleLength = 224; // tokens sampled per window at most
    int topK = 5; // candidates when sampling above temperature 0
    bool withoutTimestamps = false;
    std::vector<int> promptTokens; // text that precedes the audio, e.g. words the user uses
    float compressionRatioThreshold = 2.4f;
    float logProbThreshold = -1.0f;
    float firstTokenLogProbThreshold = -1.5f;
    float noSpeechThreshold = 0.6f;
    bool chunkByVoiceActivity = true; // audio past 30 s is cut at quiet moments
    std::uint64_t seed = 0;
};

} // namespace Speech
