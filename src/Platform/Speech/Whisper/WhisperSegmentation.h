#pragma once

#include "Platform/Speech/Whisper/WhisperSegment.h"
#include "Platform/Speech/Whisper/WhisperWindowDecoding.h"
#include "Platform/Speech/WhisperSpecialTokens.h"

#include <cstddef>
#include <vector>

namespace Speech {

// A decoded window cut into segments at its timestamp pairs, and how far the next window starts.
struct WhisperSegmentation {
    std::vector<WhisperSegment> segments; // texts left empty for the caller's tokenizer
    std::size_t framesConsumed = 0; // mel frames (10 ms) to move the window by

    // windowStartSeconds: where the window lies in the samples; contentFrames: mel frames of real
    // audio in it (3000 but for the last window). When the tokens end inside an open segment, the
    // next window starts at the last closed timestamp, so that speech is decoded again whole.
    static WhisperSegmentation split(const WhisperWindowDecoding& decoding, const WhisperSpecialTokens& specialTokens,
                                     double windowStartSeconds, std::size_t contentFrames);
};

} // namespace Speech
