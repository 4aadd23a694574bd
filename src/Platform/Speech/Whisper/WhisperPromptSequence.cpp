#include "Platform/Speech/Whisper/WhisperPromptSequence.h"

#include <algorithm>

namespace Speech {

WhisperPromptSequence WhisperPromptSequence::make(const WhisperSpecialTokens& specialTokens,
                                                  std::span<const int> previousText, std::optional<int> language,
                                                  WhisperTask task, bool withoutTimestamps, std::size_t contextLength)
{
    std::vector<int> kept;
    for (const int token : previousText) {
        const bool text = token >= 0 && token < specialTokens.endOfText;
        const bool timestamp = token >= specialTokens.firstTimestamp && token < specialTokens.vocabularySize;
        if (text || timestamp) {
            kept.push_back(token);
        }
    }
    const std::size_t limit = contextLength / 2 - 1;
    if (kept.size() > limit) {
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(limit));
    }

    WhisperPromptSequence sequence;
    if (!kept.empty()) {
        sequence.tokens.push_back(specialTokens.startOfPrevious);
        sequence.tokens.insert(sequence.tokens.end(), kept.begin(), kept.end());
    }
    sequence.startOfTranscriptIndex = sequence.tokens.size();
    sequence.tokens.push_back(specialTokens.startOfTranscript);
    if (specialTokens.multilingual) {
        if (language) {
            sequence.tokens.push_back(*language);
        }
        sequence.tokens.push_back(task == WhisperTask::translate ? specialTokens.translate : specialTokens.transcribe);
    }
    if (withoutTimestamps) {
        sequence.tokens.push_back(specialTokens.noTimestamps);
    }
    return sequence;
}

} // namespace Speech
