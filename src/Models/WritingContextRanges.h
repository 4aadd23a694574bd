#pragma once

#include "Models/TextRange.h"

#include <optional>

// The two stretches of another app's text read around a selection, in UTF-16 units.
struct WritingContextRanges {
    TextRange before;
    TextRange after;

    // The at most `maximumBefore` units that end at the selection and the at most `maximumAfter`
    // units that follow it; nothing when the selection does not lie within the count.
    static std::optional<WritingContextRanges> aroundSelection(qsizetype location, qsizetype length,
                                                               qsizetype characterCount, qsizetype maximumBefore,
                                                               qsizetype maximumAfter);

    bool operator==(const WritingContextRanges&) const = default;
};
