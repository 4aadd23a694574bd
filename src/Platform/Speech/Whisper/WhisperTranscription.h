#pragma once

#include "Platform/Speech/Whisper/WhisperSegment.h"

#include <string>
#include <vector>

namespace Speech {

// The transcription of one piece of audio.
struct WhisperTranscription {
    std::string text; // the segments' texts, joined
    std::vector<WhisperSegment> segments; // times from the start of all samples given
    std::string language; // the code decoded with, given or detected
};

} // namespace Speech
