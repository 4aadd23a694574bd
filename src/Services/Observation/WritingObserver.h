#pragma once

#include "Models/TextRange.h"
#include "Services/Fields/WritingField.h"

#include <optional>

// Follows the focused field for the writing companion.
class WritingObserver {
public:
    // Whether `text` went into the field in place of the selection it had: the selection lay
    // within the count before, the count changed by exactly the text's UTF-16 length less the
    // selection's, and the text now stands where the selection began. Without a known selection
    // nothing can be confirmed.
    static bool tookInsertion(const QString& text, const WritingField& field, qsizetype countBefore,
                              const std::optional<TextRange>& selectionBefore);
};
