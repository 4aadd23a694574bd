#pragma once

#include "Platform/Speech/Whisper/WhisperTask.h"
#include "Platform/Speech/WhisperSpecialTokens.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Speech {

// The tokens a window's decoding starts from: optionally the previous text (after its marker),
// then start of transcript, the language and the task (multilingual models only), and the
// no-timestamps marker when times are not wanted.
struct WhisperPromptSequence {
    std::vector<int> tokens;
    std::size_t startOfTranscriptIndex = 0; // where the no-speech probability is read

    // previousText keeps only its last contextLength/2 − 1 text and timestamp tokens; control
    // tokens and ids outside the vocabulary are dropped. language: a language token id.
    static WhisperPromptSequence make(const WhisperSpecialTokens& specialTokens, std::span<const int> previousText,
                                      std::optional<int> language, WhisperTask task, bool withoutTimestamps,
                                      std::size_t contextLength);
};

} // namespace Speech
