#include "Models/WritingContextRanges.h"

#include <algorithm>

std::optional<WritingContextRanges> WritingContextRanges::aroundSelection(qsizetype location, qsizetype length,
                                                                          qsizetype characterCount,
                                                                          qsizetype maximumBefore,
                                                                          qsizetype maximumAfter)
{
    if (location < 0 || length < 0 || characterCount < location || characterCount - location < length) {
        return std::nullopt;
    }
    const qsizetype beforeLength = std::min(location, maximumBefore);
    const qsizetype afterLength = std::min(characterCount - location - length, maximumAfter);
    return WritingContextRanges {{location - beforeLength, beforeLength}, {location + length, afterLength}};
}
