#include "Services/Observation/WritingObserver.h"

bool WritingObserver::tookInsertion(const QString& text, const WritingField& field, qsizetype countBefore,
                                    const std::optional<TextRange>& selectionBefore)
{
    if (!selectionBefore || selectionBefore->location < 0 || selectionBefore->length < 0
        || selectionBefore->end() > countBefore) {
        return false;
    }
    if (field.characterCount() != countBefore - selectionBefore->length + text.size()) {
        return false;
    }
    return text.isEmpty() || field.text(TextRange {selectionBefore->location, text.size()}) == text;
}
