#pragma once

#include "Platform/Speech/WhisperSpecialTokens.h"

// The special tokens of the English-only vocabulary, and tokens the decoding tests feed.
inline const Speech::WhisperSpecialTokens english = *Speech::WhisperSpecialTokens::forVocabularySize(51864);
inline constexpr int hello = 15496;

// The timestamp token `step` steps of 20 ms into the window.
inline int timestamp(int step)
{
    return english.firstTimestamp + step;
}
